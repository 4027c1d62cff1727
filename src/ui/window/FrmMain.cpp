#include "FrmMain.h"

#include "ErrorBox.h"
#include "KeyCodes.h"
#include "Palette.h"
#include "PlatformError.h"
#include "ReportDate.h"
#include "ReportFiles.h"
#include "ReportPdf.h"
#include "ResultGraph.h"
#include "ResultTable.h"
#include "SpokenArea.h"
#include "SBarImgs.h"
#include "Scoring.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "UButtons.h"
#include "WindowsKeys.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

bool isScrollKey(int Key) { return Key >= WindowsKeys::PageUp && Key <= WindowsKeys::Down; }

} // namespace

TMainForm::TMainForm(std::filesystem::path appDir, std::vector<std::string> arguments, StateStoreOpener openStore)
    : TPanel(nullptr, FormColor)
    , SBarImgs(createSBarImgs())
    , m_appDir(std::move(appDir))
    , m_arguments(std::move(arguments))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(545, 569);
    createComponents();
    Progress.ReportTagClick = [this] {
        ReportTagClick(ReportTag);
        announceFocus(ReportTag);
    };
    if (runGuarded([this] { FormCreate(); })) {
        startKeeping(openStore);
    } else {
        // The test was not prepared, so neither it nor a report can be used in this run; the help,
        // which tells how the content files are written, can still be read.
        TestTag->SetEnabled(false);
        ReportTag->SetEnabled(false);
        if (!m_helpTried)
            runGuarded([this] { loadHelp(); });
    }
}

TMainForm::~TMainForm()
{
    // The controls go while the data they report to still exists.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TMainForm::connectClick(TKyButton* control, ClickHandler TMainForm::*handler)
{
    control->SetOnClick([this, control, handler](QObject* Sender) {
        // A click that fails leaves its control as before the press: a page tag whose page could
        // not be shown does not select itself.
        if (!runGuarded([&] { (this->*handler)(Sender); }))
            control->ResetState();
        speakAfterEvent();
    });
}

void TMainForm::FormCreate()
{
    Content.load(m_appDir);
    // A fault in the help text is shown, but the questionnaire does not depend on it.
    runGuarded([this] { loadHelp(); });
    BlockTags = {};
    BlockTags[1] = BlockTag1;
    BlockTags[2] = BlockTag2;
    BlockTags[3] = BlockTag3;
    BlockTags[4] = BlockTag4;
    Progress.startUp(m_arguments);
}

void TMainForm::loadHelp()
{
    m_helpTried = true;
    try {
        HelpViewer->LoadFromFile(m_appDir / TestContent::HelpFile);
    } catch (PlatformError& error) {
        error.File = TestContent::HelpFile;
        throw;
    }
}

void TMainForm::FormKeyDown(int Key)
{
    if (AboutTag->Selected()) {
        switch (Key) {
        case WindowsKeys::PageUp: SBar->PageUp(); break;
        case WindowsKeys::PageDown: SBar->PageDown(); break;
        case WindowsKeys::End: SBar->SetValue(SBar->DataLen()); break;
        case WindowsKeys::Home: SBar->SetValue(0); break;
        case WindowsKeys::Up: SBar->LineUp(); break;
        case WindowsKeys::Down: SBar->LineDown(); break;
        default: break;
        }
        return;
    }
    if (!TestPan->isHidden() && !MsgPan->isHidden() && Key == WindowsKeys::Space)
        MsgPan->hide();
}

void TMainForm::FormKeyPress(unsigned char Key)
{
    if (!TestTag->Selected())
        return;
    std::optional<bool> yes;
    switch (Key) {
    case 'Y':
    case 'y':
    case WindowsKeys::CyrillicEnUpper:
    case WindowsKeys::CyrillicEnLower: yes = true; break;
    case 'N':
    case 'n':
    case WindowsKeys::CyrillicTeUpper:
    case WindowsKeys::CyrillicTeLower: yes = false; break;
    default: return;
    }
    // An introduction covers the answer buttons: the key answers nothing, and a reader is told how
    // to go on.
    if (!MsgPan->isHidden())
        m_continueToTell = true;
    else if (*yes)
        YesBtnClick(this);
    else
        NoBtnClick(this);
}

void TMainForm::FormMouseWheel(int WheelDelta)
{
    if (!AboutTag->Selected())
        return;
    if (WheelDelta > 0)
        SBar->LineUp();
    else
        SBar->LineDown();
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    if (stepPageTag(*event) || moveByKey(*event) || readByKey(*event)) {
        event->accept();
        speakAfterEvent();
        return;
    }
    // Keys typed into the name box are its own.
    if (focusWidget() == NameEd)
        return;
    // A held key answers once: its repeats reach only the help's scroll keys. A letter typed with
    // Alt or Ctrl is a command, not an answer.
    const bool repeated = m_heldKey.isRepeat(*event);
    const bool command = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    runGuarded([&] {
        const int Key = windowsKeyCode(*event);
        if (!repeated || isScrollKey(Key))
            FormKeyDown(Key);
        if (repeated || command)
            return;
        if (const auto typed = typedCharacter(*event))
            FormKeyPress(*typed);
    });
    speakAfterEvent();
}

void TMainForm::keyReleaseEvent(QKeyEvent* event)
{
    m_heldKey.released(*event);
    event->ignore();
}

void TMainForm::wheelEvent(QWheelEvent* event)
{
    event->ignore();
    const QPoint delta = event->angleDelta();
    // A sideways turn is not a turn of the wheel, and neither are the events that open and close a
    // touchpad gesture without moving anything.
    if (delta.y() == 0)
        return;
    runGuarded([&] { FormMouseWheel(delta.y()); });
}

void TMainForm::showPage(TPanel* page)
{
    for (TPanel* other : {AboutPan, TestPan, ReportPan})
        if (other != page)
            other->hide();
    page->show();
    if (page != ReportPan)
        leaveReportPage();
    // A page shown again is spoken again.
    m_spokenPlace = nullptr;
}

void TMainForm::leaveReportPage()
{
    if (focusWidget() == NameEd)
        setFocus();
}

void TMainForm::AboutTagClick(QObject*)
{
    TestTag->SetSelected(false);
    ReportTag->SetSelected(false);
    showPage(AboutPan);
}

void TMainForm::TestTagClick(QObject*)
{
    AboutTag->SetSelected(false);
    ReportTag->SetSelected(false);
    showPage(TestPan);
}

void TMainForm::ReportTagClick(QObject*)
{
    ComputeResults(Progress.Answers, Content.Keys, Results);
    const ReportIndicators indicators(Content.Keys, Results);
    GraphImg->setDrawing(
        [size = GraphImg->boundsRect().size(), indicators](int scale) { return DrawGraph(size, indicators, scale); });
    TableImg->setDrawing(
        [size = TableImg->boundsRect().size(), indicators](int scale) { return DrawTable(size, indicators, scale); });
    describeReport(indicators);
    AboutTag->SetSelected(false);
    TestTag->SetSelected(false);
    showPage(ReportPan);
    m_reportToSpeak = true;
    focusNameBoxIfShown();
}

void TMainForm::BlockTag1Click(QObject* Sender)
{
    moving([&] { Progress.BlockTag1Click(static_cast<TKyButton*>(Sender)->Tag()); });
}

void TMainForm::PrevBtnClick(QObject*)
{
    moving([this] { Progress.PrevBtnClick(); });
}

void TMainForm::NextBtnClick(QObject*)
{
    moving([this] { Progress.NextBtnClick(); });
}

void TMainForm::YesBtnClick(QObject*)
{
    m_answerToConfirm = true;
    moving([this] { Progress.YesBtnClick(); });
}

void TMainForm::NoBtnClick(QObject*)
{
    m_answerToConfirm = false;
    moving([this] { Progress.NoBtnClick(); });
}

void TMainForm::ContinueBtnClick(QObject*) { Progress.ContinueBtnClick(); }

void TMainForm::TableTagClick(QObject*)
{
    GraphTag->SetSelected(false);
    SaveTag->SetSelected(false);
    GraphShp->SetVisible(false);
    GraphImg->SetVisible(false);
    SavePan->hide();
    TableShp->SetVisible(true);
    TableImg->SetVisible(true);
    leaveReportPage();
    showSavedNote();
}

void TMainForm::GraphTagClick(QObject*)
{
    TableTag->SetSelected(false);
    SaveTag->SetSelected(false);
    TableShp->SetVisible(false);
    TableImg->SetVisible(false);
    SavePan->hide();
    GraphShp->SetVisible(true);
    GraphImg->SetVisible(true);
    leaveReportPage();
    showSavedNote();
}

void TMainForm::SaveTagClick(QObject*)
{
    TableTag->SetSelected(false);
    GraphTag->SetSelected(false);
    TableShp->SetVisible(false);
    TableImg->SetVisible(false);
    GraphShp->SetVisible(false);
    GraphImg->SetVisible(false);
    SavePan->show();
    showSavedNote();
    focusNameBoxIfShown();
}

void TMainForm::SaveBtnClick(QObject*)
{
    // The report of three files comes first and is the default; the PDF page is the second entry.
    enum Filter { ReportFilter, PdfFilter };
    SaveBtn->ResetState();
    const SaveDialogSettings settings{
        QStringLiteral("Сохранить отчет"),
        {QStringLiteral("Отчеты (*.html)"), QStringLiteral("Отчет PDF (*.pdf)")},
        QStringLiteral("html"),
        reportFolder(QFile::decodeName(QByteArray::fromStdString((Content.AppDir / "Results").string()))),
        initialReportName()};
    const std::optional<SaveDialogChoice> choice = SaveDlg(this, settings);
    if (!choice)
        return;
    ReportContent content;
    content.Name = NameEd->text().toStdString();
    content.Date = reportDateToday();
    content.Indicators = ReportIndicators(Content.Keys, Results);
    content.Graph = GraphImg->picture();
    const std::filesystem::path path = QFile::encodeName(choice->Path).toStdString();
    // A name typed with its ".pdf" or ".html" says which report it is, whichever entry was shown.
    const QString suffix = QFileInfo(choice->Path).suffix().toLower();
    if (suffix == QLatin1String("pdf") || (suffix != QLatin1String("html") && choice->Filter == PdfFilter))
        saveReportPdf(path, content);
    else
        saveReport(ReportPaths(path), content);
    showSaved(QFile::decodeName(QByteArray::fromStdString(path.string())));
    if (m_keeper)
        m_keeper->reportSaved(Progress.Answers);
}
