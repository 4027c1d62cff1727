// The components of the main window, created in stacking order, bottom first.
#include "FrmMain.h"

#include "Cp1251.h"
#include "DeviceScale.h"
#include "Fonts.h"
#include "Palette.h"
#include "ProgramIcon.h"
#include "ResultGraph.h"
#include "ResultTable.h"
#include "SBarImgs.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "UButtons.h"
#include "Version.h"

#include <QPalette>

namespace {

std::string cp(const char* utf8) { return Cp1251::fromUtf8(utf8); }

TShape::Pen solid(TColor color, int width = 1) { return {color, width, Canvas::PenStyle::Solid}; }

TShape::Pen dotted(TColor color = clBlack) { return {color, 1, Canvas::PenStyle::Dot}; }

TShape* shape(TPanel& panel, QRect bounds, TColor fill, TShape::Pen pen)
{
    return panel.add(std::make_unique<TShape>(panel, bounds, fill, pen));
}

TLabel::Style plain(const QFont& font)
{
    TLabel::Style style;
    style.Font = font;
    return style;
}

// The size is fixed because these captions change while the program runs: with automatic sizing a
// centred caption would shrink to its text and no longer sit in the middle of its plate.
TLabel::Style title(TLabel::Alignment align, Canvas::TextWrap wrap)
{
    TLabel::Style style;
    style.Font = Fonts::pixelFont("Arial", 19, QFont::Bold);
    style.Size = TLabel::Sizing::Fixed;
    style.Align = align;
    style.Wrap = wrap;
    return style;
}

// With automatic sizing only the left and top of `bounds` count, as the TLabel constructor
// measures the caption and replaces the width and height.
TLabel* label(TPanel& panel, QRect bounds, const char* caption, TLabel::Style style)
{
    return panel.add(std::make_unique<TLabel>(panel, bounds, cp(caption), std::move(style)));
}

// The parent widget owns the new panel. A panel hidden here stays hidden when the window is shown,
// since Qt remembers an explicit hide; stepPageTag relies on that when it asks
// ReportPan->isHidden().
TPanel* panel(QWidget* parent, QRect bounds, TColor color, bool visible)
{
    auto* created = new TPanel(parent, color);
    created->setGeometry(bounds);
    created->setVisible(visible);
    return created;
}

enum class Selection { Selected, NotSelected };
enum class Availability { Enabled, Disabled };

// `tag` matters for the block tags, whose shared handler reads the block number from it; the tags
// of the other rows pass 1. `backColor` is the colour of the surface the tag lies on: FormColor in
// the window, PageColor inside a page.
TKyPageTag* pageTag(QWidget* parent, QRect bounds, const char* caption, int tag, TColor backColor, Selection selection,
                    Availability availability = Availability::Enabled)
{
    auto* created = new TKyPageTag(parent);
    created->setGeometry(bounds);
    created->SetCaption(cp(caption));
    created->SetTag(tag);
    created->SetBackColor(backColor);
    created->SetSelected(selection == Selection::Selected);
    created->SetEnabled(availability == Availability::Enabled);
    return created;
}

TKyButton* button(QWidget* parent, QRect bounds, const char* caption, Availability availability = Availability::Enabled)
{
    auto* created = new TKyButton(parent);
    created->setGeometry(bounds);
    created->SetCaption(cp(caption));
    created->SetBackColor(ButtonColor);
    created->SetEnabled(availability == Availability::Enabled);
    return created;
}

TKyViewer* viewer(QWidget* parent, QRect bounds, TColor color, const QFont& font)
{
    auto* created = new TKyViewer(parent);
    created->setGeometry(bounds);
    created->setFont(font);
    created->SetColor(color);
    return created;
}

} // namespace

// The order of the steps matters: the window font comes before the pages, which read it through
// font(); the page panels come before the functions that fill them; connectClicks comes after the
// pages, since it copies the control pointers, which are null until then.
void TMainForm::createComponents()
{
    setWindowTitle(QStringLiteral("Кординель"));
    QIcon icon;
    // The icon gets one drawing per whole scale, and at least those for 1 and 2: a drawingScale of
    // 1 gives 1 and 2, a drawingScale of 3 gives 1, 2 and 3.
    for (int scale = 1; scale <= std::max(2, drawingScale(devicePixelRatioF())); ++scale)
        icon.addPixmap(QPixmap::fromImage(programIcon(scale)));
    setWindowIcon(icon);
    setFont(Fonts::pixelFont("MS Sans Serif", 11));

    // The three page panels share one rectangle, 8 pixels inside this frame on each side (8 + 8 =
    // 16, 529 - 16 = 513), so only one of them may be visible at a time.
    Shape1 = shape(*this, {8, 40, 529, 521}, PageColor, solid(clNavy, 2));
    ReportPan = panel(this, {16, 48, 513, 505}, PageColor, false);
    AboutPan = panel(this, {16, 48, 513, 505}, PageColor, true);
    TestPan = panel(this, {16, 48, 513, 505}, PageColor, false);
    AboutTag = pageTag(this, {8, 9, 97, 33}, "О программе", 1, FormColor, Selection::Selected);
    TestTag = pageTag(this, {112, 9, 97, 33}, "Тест", 1, FormColor, Selection::NotSelected);
    ReportTag = pageTag(this, {216, 9, 97, 33}, "Отчет", 1, FormColor, Selection::NotSelected, Availability::Disabled);
    AboutPan->setAccessibleName(QStringLiteral("О программе"));
    TestPan->setAccessibleName(QStringLiteral("Тест"));
    ReportPan->setAccessibleName(QStringLiteral("Отчет"));

    createAboutPage();
    createTestPage();
    createReportPage();
    connectClicks();
    createReaderAreas();
}

// A control missing from this table gets no click handler, so a new button or tag has to be listed
// here as well as created.
void TMainForm::connectClicks()
{
    using Handler = ClickHandler TMainForm::*;
    // The four block tags share one handler, which reads the block from the Sender's Tag.
    const std::pair<TKyButton*, Handler> clicks[] = {
        {AboutTag, &TMainForm::AboutTagClick},   {TestTag, &TMainForm::TestTagClick},
        {ReportTag, &TMainForm::ReportTagClick}, {BlockTag1, &TMainForm::BlockTag1Click},
        {BlockTag2, &TMainForm::BlockTag1Click}, {BlockTag3, &TMainForm::BlockTag1Click},
        {BlockTag4, &TMainForm::BlockTag1Click}, {PrevBtn, &TMainForm::PrevBtnClick},
        {NextBtn, &TMainForm::NextBtnClick},     {YesBtn, &TMainForm::YesBtnClick},
        {NoBtn, &TMainForm::NoBtnClick},         {ContinueBtn, &TMainForm::ContinueBtnClick},
        {TableTag, &TMainForm::TableTagClick},   {GraphTag, &TMainForm::GraphTagClick},
        {SaveTag, &TMainForm::SaveTagClick},     {SaveBtn, &TMainForm::SaveBtnClick},
    };
    for (const auto& [control, handler] : clicks)
        connectClick(control, handler);
}

void TMainForm::createAboutPage()
{
    TPanel& page = *AboutPan;
    Shape2 = shape(page, {55, 8, 417, 97}, clSilver, dotted(clSilver));
    shape(page, {55, 104, 417, 41}, NoticeColor, dotted(NoticeColor));
    Image1 = page.add(std::make_unique<TImage>(page, QRect(8, 8, 32, 32)));
    Image1->setPicture(programIcon());
    // Added after the bands because it overlaps them: it spans 48 to 57, and they start at 55.
    Shape19 = shape(page, {48, 8, 9, 145}, clGray, dotted(clGray));
    TLabel::Style name = plain(Fonts::pixelFont("Arial", 19, QFont::Bold));
    name.FontColor = TitleTextColor;
    const TLabel::Style text = plain(font());
    Label4 = label(page, {64, 8, 265, 22}, "Кординель", name);
    // The temporary string behind c_str() lives until the end of this statement, and label() has
    // converted the text by then.
    Label5 = label(page, {64, 32, 55, 13}, ("Версия " + std::string(ProgramVersion)).c_str(), text);
    Label9 = label(page, {64, 54, 113, 13}, "Авторский коллектив:", text);
    Label21 = label(page, {184, 54, 159, 13}, "Научный руководитель ............ ", text);
    Label22 = label(page, {184, 86, 158, 13}, "Дизайнер и программист ........", text);
    Label24 = label(page, {344, 54, 76, 13}, "Проект Кординель", text);
    Label23 = label(page, {344, 86, 76, 13}, "участники проекта", text);
    TLabel::Style notice = text;
    // The licence text is one long line: automatic sizing would make the label a single line high
    // and as wide as the whole text, so it gets a fixed box to wrap in.
    notice.Size = TLabel::Sizing::Fixed;
    notice.Wrap = Canvas::TextWrap::WordWrap;
    Label8 = label(page, {63, 110, 409, 33},
                   "Лицензия MIT: программу можно бесплатно использовать, копировать, изменять и "
                   "распространять с указанием авторских прав; без гарантий.",
                   notice);
    shape(page, {56, 144, 416, 9}, clGray, dotted(clGray));
    DiagrShp = shape(page, {48, 160, 425, 340}, EditColor, solid(clNavy, 2));
    Label1 = label(page, {184, 70, 158, 13}, "Помощник руководителя ........ ", text);
    Label2 = label(page, {344, 70, 76, 13}, "участники проекта", text);

    // The height of 336 is the frame's 340 less its two-pixel line at top and bottom. SetViewH
    // repeats the number for the scroll bar, so the two have to change together.
    HelpViewer = viewer(&page, {64, 162, 393, 336}, EditColor, font());
    SBar = new TKyScrollBar(&page);
    SBar->setGeometry(478, 160, 15, 340);
    SBar->SetBackColor(PageColor);
    SBar->SetImages(&SBarImgs);
    SBar->SetViewH(336);
    SBar->SetDataLen(0);
    SBar->SetValue(0);
    SBar->SetStep(10);
    HelpViewer->SetScrollBar(SBar);
}

void TMainForm::createTestPage()
{
    TPanel& page = *TestPan;
    shape(page, {8, 40, 497, 457}, clSilver, solid(clNavy, 2));
    shape(page, {24, 216, 465, 265}, ButtonColor, solid(clNavy, 2));
    Shape5 = shape(page, {24, 56, 465, 145}, FrameColor, dotted(clNavy));
    // The number plate: its two end pieces lie just inside the two-pixel outline (184 + 2 = 186,
    // and 320 + 7 = 327 = 329 - 2), and the caption keeps to the space between them.
    shape(page, {184, 232, 145, 33}, PlateColor, solid(clNavy, 2));
    QNumLab = label(page, {200, 237, 114, 22}, "", title(TLabel::Alignment::Center, Canvas::TextWrap::None));
    shape(page, {186, 234, 7, 29}, PlateEndColor, solid(PlateEndColor, 2));
    shape(page, {320, 234, 7, 29}, PlateEndColor, solid(PlateEndColor, 2));
    shape(page, {40, 280, 433, 105}, FrameColor, dotted(clNavy));
    QuestionLab = label(page, {48, 288, 417, 89}, "", title(TLabel::Alignment::Left, Canvas::TextWrap::WordWrap));
    Shape11 = shape(page, {136, 400, 249, 65}, ButtonColor, solid(clNavy, 2));
    // The mark stands out 8 pixels from YesBtn on each side (160 - 8 = 152, 89 + 16 = 105); moved
    // to 272 - 8 = 264 it surrounds NoBtn in the same way.
    AnswerShp = shape(page, {152, 408, 105, 49}, ButtonColor, solid(clNavy, 2));
    AnswerShp->SetVisible(false);

    BlockTag1 = pageTag(&page, {8, 9, 81, 33}, "Блок 1", 1, PageColor, Selection::Selected);
    BlockTag2 = pageTag(&page, {96, 9, 81, 33}, "Блок 2", 2, PageColor, Selection::NotSelected, Availability::Disabled);
    BlockTag3 =
        pageTag(&page, {184, 9, 81, 33}, "Блок 3", 3, PageColor, Selection::NotSelected, Availability::Disabled);
    BlockTag4 =
        pageTag(&page, {272, 9, 81, 33}, "Блок 4", 4, PageColor, Selection::NotSelected, Availability::Disabled);
    PrevBtn = button(&page, {40, 232, 129, 33}, "< Предыдущий", Availability::Disabled);
    NextBtn = button(&page, {344, 232, 129, 33}, "Следующий >", Availability::Disabled);
    BlockViewer = viewer(&page, {32, 64, 449, 129}, FrameColor, Fonts::pixelFont("Arial", 13));
    YesBtn = button(&page, {160, 416, 89, 33}, "Да (Y)");
    NoBtn = button(&page, {272, 416, 89, 33}, "Нет (N)");

    // Created after the other children of the page, so it lies above them and hides the question
    // and its buttons while it is visible, as it is from the start.
    MsgPan = panel(&page, {16, 48, 481, 441}, clSilver, true);
    createMsgPanel();
}

// The plate and its ends repeat the number plate of the test page, in this panel's own
// coordinates. The caption and the viewer stay empty here and are filled through SetCaption and
// setViewerLines.
void TMainForm::createMsgPanel()
{
    TPanel& page = *MsgPan;
    shape(page, {112, 16, 249, 33}, PlateColor, solid(clNavy, 2));
    shape(page, {114, 18, 7, 29}, PlateEndColor, solid(PlateEndColor, 2));
    shape(page, {352, 18, 7, 29}, PlateEndColor, solid(PlateEndColor, 2));
    MsgCaption = label(page, {136, 22, 201, 22}, "", title(TLabel::Alignment::Center, Canvas::TextWrap::None));
    shape(page, {8, 64, 465, 233}, FrameColor, dotted(clNavy));
    shape(page, {120, 312, 249, 65}, ButtonColor, solid(clNavy, 2));
    MsgViewer = viewer(&page, {16, 72, 449, 217}, FrameColor, Fonts::pixelFont("Arial", 13));
    ContinueBtn = button(&page, {144, 328, 201, 33}, "Продолжить (Пробел)");
}

// The table and the graph occupy the same area, so what is visible has to match the selected tag:
// at the start the table shows, while the graph and SavePan are hidden.
void TMainForm::createReportPage()
{
    TPanel& page = *ReportPan;
    shape(page, {8, 40, 497, 457}, clSilver, solid(clNavy, 2));
    GraphShp = shape(page, {23, 55, 467, 331}, clSilver, dotted());
    GraphShp->SetVisible(false);
    // The picture starts one pixel inside its frame, which leaves the dotted line visible. Its
    // size comes from GraphSize but the frame's is written out, so a change of one needs the other
    // adjusted; the same holds for TableSize below.
    GraphImg = page.add(std::make_unique<TImage>(page, QRect(QPoint(24, 56), GraphSize)));
    GraphImg->SetVisible(false);
    TableShp = shape(page, {56, 55, 401, 426}, clSilver, dotted());
    TableImg = page.add(std::make_unique<TImage>(page, QRect(QPoint(57, 56), TableSize)));
    TableTag = pageTag(&page, {8, 9, 97, 33}, "Таблица", 1, PageColor, Selection::Selected);
    GraphTag = pageTag(&page, {112, 9, 97, 33}, "График", 1, PageColor, Selection::NotSelected);
    SaveTag = pageTag(&page, {216, 9, 97, 33}, "Сохранить", 1, PageColor, Selection::NotSelected);
    SavePan = panel(&page, {64, 56, 385, 129}, clSilver, false);
    createSavePanel();
}

void TMainForm::createSavePanel()
{
    TPanel& page = *SavePan;
    shape(page, {8, 8, 369, 113}, ButtonColor, solid(clNavy, 2));
    // Serves as the border of the name box, which has no frame of its own and lies 4 pixels in at
    // the left and right (24 + 4 = 28, 337 - 8 = 329).
    Shape13 = shape(page, {24, 40, 337, 25}, EditColor, dotted());
    TLabel::Style opaque = plain(font());
    opaque.Transparent = false;
    opaque.Color = ButtonColor;
    Label3 = label(page, {24, 24, 57, 13}, "Ваше ФИО", opaque);
    SaveBtn = button(&page, {24, 80, 337, 25}, "Сохранить отчет");

    NameEd = new QLineEdit(&page);
    NameEd->setGeometry(28, 43, 329, 18);
    NameEd->setFrame(false);
    NameEd->setFont(Fonts::pixelFont("MS Sans Serif", 13));
    NameEd->setMaxLength(100);
    QPalette palette = NameEd->palette();
    palette.setColor(QPalette::Base, toQColor(EditColor));
    palette.setColor(QPalette::Text, toQColor(clWindowText));
    NameEd->setPalette(palette);
    // Label3 is only painted on the panel and is not tied to the box, so a screen reader needs the
    // name given again here.
    NameEd->setAccessibleName(QStringLiteral("Ваше ФИО"));
    // Enter in the name box saves, as the button below it does.
    connect(NameEd, &QLineEdit::returnPressed, SaveBtn, &TKyButton::press);
}
