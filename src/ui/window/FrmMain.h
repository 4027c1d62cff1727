#pragma once

#include "GraphicControls.h"
#include "HeldKey.h"
#include "ProgressKeeper.h"
#include "ReportIndicators.h"
#include "ResumeDialog.h"
#include "SaveDialog.h"
#include "TImageList.h"
#include "TPanel.h"
#include "TestContent.h"
#include "TestPage.h"
#include "TestProgress.h"

#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKyButton;
class SpokenPlace;
class TKyPageTag;
class TKyScrollBar;
class TKyViewer;

// Opens the store the test in progress is kept in; nothing when it cannot be kept in this run.
using StateStoreOpener = std::function<std::unique_ptr<StateStore>()>;

// The program's one window: the pages "О программе", "Тест" and "Отчет" under their tags, and the
// routing of clicks, keys and mouse-wheel turns to the test, the report and the controls.
class TMainForm : public TPanel, private TestPage {
public:
    // Builds the layout and runs FormCreate; an error there is shown in the error box, and the
    // window then opens with the "Тест" and "Отчет" tags locked. With a store, the test in
    // progress is kept there after every move and offered back once the window has been painted;
    // `devmode` neither reads nor writes it.
    TMainForm(std::filesystem::path appDir, std::vector<std::string> arguments, StateStoreOpener openStore = {});
    ~TMainForm() override;

    // The handlers. A click handler receives the control that raised it; the thirteen share that
    // one signature, declared once.
    using ClickHandler = void(QObject* Sender);
    void FormCreate();
    void FormKeyDown(int Key);
    void FormKeyPress(unsigned char Key);
    void FormMouseWheel(int WheelDelta);
    ClickHandler AboutTagClick, TestTagClick, ReportTagClick, BlockTag1Click;
    ClickHandler PrevBtnClick, NextBtnClick, YesBtnClick, NoBtnClick, ContinueBtnClick;
    ClickHandler TableTagClick, GraphTagClick, SaveTagClick, SaveBtnClick;

    // The test's data: content (AppDir, Questions, Blocks, Keys), progress (Answers, CurQuestion,
    // MaxQuestion, CurBlock) and the results of the last report.
    TestContent Content;
    TestProgress Progress{Content, *this};
    TResults Results;
    OneBased<TKyPageTag*, BlockCount> BlockTags{};

    // Opens the save dialog; tests answer it instead of a user.
    SaveDialogRunner SaveDlg = execSaveDialog;
    // Asks whether to take up the kept test; tests answer it instead of a user.
    ResumeDialogRunner AskResume = execResumeDialog;

    // Offers the test kept by an earlier run, if there is one, and takes it up or lets it go.
    void offerResume();

    // Window level.
    TShape* Shape1 = nullptr;
    TPanel* ReportPan = nullptr;
    TPanel* AboutPan = nullptr;
    TPanel* TestPan = nullptr;
    TKyPageTag* AboutTag = nullptr;
    TKyPageTag* TestTag = nullptr;
    TKyPageTag* ReportTag = nullptr;
    TImageList SBarImgs;

    // "О программе".
    TShape *Shape2 = nullptr, *Shape19 = nullptr, *DiagrShp = nullptr;
    TImage* Image1 = nullptr;
    TLabel *Label4 = nullptr, *Label5 = nullptr, *Label9 = nullptr, *Label21 = nullptr, *Label22 = nullptr;
    TLabel *Label24 = nullptr, *Label23 = nullptr, *Label8 = nullptr, *Label1 = nullptr, *Label2 = nullptr;
    TKyViewer* HelpViewer = nullptr;
    TKyScrollBar* SBar = nullptr;

    // "Тест".
    TShape *Shape5 = nullptr, *Shape11 = nullptr, *AnswerShp = nullptr;
    TLabel *QNumLab = nullptr, *QuestionLab = nullptr;
    TKyPageTag *BlockTag1 = nullptr, *BlockTag2 = nullptr, *BlockTag3 = nullptr, *BlockTag4 = nullptr;
    TKyButton *PrevBtn = nullptr, *NextBtn = nullptr, *YesBtn = nullptr, *NoBtn = nullptr;
    TKyViewer* BlockViewer = nullptr;
    TPanel* MsgPan = nullptr;
    TLabel* MsgCaption = nullptr;
    TKyViewer* MsgViewer = nullptr;
    TKyButton* ContinueBtn = nullptr;

    // "Отчет".
    TShape *GraphShp = nullptr, *TableShp = nullptr;
    TImage *GraphImg = nullptr, *TableImg = nullptr;
    TKyPageTag *TableTag = nullptr, *GraphTag = nullptr, *SaveTag = nullptr;
    TPanel* SavePan = nullptr;
    TShape* Shape13 = nullptr;
    TLabel* Label3 = nullptr;
    TKyButton* SaveBtn = nullptr;
    QLineEdit* NameEd = nullptr;

    // For screen readers and the keyboard alone: what a reader is sent to as the pages change, and
    // the note that tells where the last report was saved (shown on the "Сохранить" sub-page).
    std::unique_ptr<SpokenPlace> QuestionPlace, MessagePlace, ReportPlace, SavedPlace;
    TLabel* SavedLab = nullptr;

private:
    // What Qt sends the window; nothing else calls these, and no class derives from the form.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    void createComponents();
    void loadHelp();
    void createAboutPage();
    void createTestPage();
    void createMsgPanel();
    void createReportPage();
    void createSavePanel();
    // Gives every button and tag its click handler.
    void connectClicks();
    // Installs a click handler that shows its errors in the error box.
    void connectClick(TKyButton* control, ClickHandler TMainForm::*handler);
    void showPage(TPanel* page);
    void leaveReportPage();
    void startKeeping(const StateStoreOpener& openStore);
    // Runs a move of the test and keeps the test as it then stands, also when the move fails.
    void moving(const std::function<void()>& move);
    void keepProgress();
    // Ctrl(+Alt)+Tab and Ctrl(+Alt)+Page Down/Up: the next or previous enabled tag of a row is
    // pressed. True when the key is one of them.
    bool stepPageTag(const QKeyEvent& event);
    void announceFocus(QObject* control);
    // Left and Right on a question, Alt+1 to Alt+4 on the test page: the buttons and block tags, as
    // if clicked. True when the key was one of them.
    bool moveByKey(const QKeyEvent& event);
    // With a screen reader listening: Tab between the page tags and the help or the result table,
    // and the keys that walk the help's lines or the table's rows while the reader is there. True
    // when the key was one of them.
    bool readByKey(const QKeyEvent& event);
    bool readHelpByKey(const QKeyEvent& event);
    bool readRowsByKey(const QKeyEvent& event);
    void createReaderAreas();
    // After every key and click: sends a screen reader to what the test page now shows, to the
    // report that has just opened, or to the note of a save, when that is new.
    void speakAfterEvent();
    // Says what the test page shows, after `before` (the answer just given), when that is new.
    void speakTestPage(const QString& before = {});
    void focusNameBoxIfShown();
    void showSaved(const QString& path);
    void showSavedNote();
    void speakSaved();
    void markChosen(TKyButton* button, bool chosen);
    QString initialReportName() const;
    void describeReport(const ReportIndicators& indicators);

    // What the test progress drives on the test page.
    void SetCaption(PageLabel label, const std::string& caption) override;
    void setBlockTagEnabled(int block, bool enabled) override;
    void setBlockTagSelected(int block, bool selected) override;
    void setButtonEnabled(PageButton button, bool enabled) override;
    void setReportTagEnabled(bool enabled) override;
    void setReportTagSelected(bool selected) override;
    int buttonLeft(AnswerButton button) const override;
    int buttonWidth(AnswerButton button) const override;
    int answerShpWidth() const override;
    void setAnswerShpVisible(bool visible) override;
    void setAnswerShpLeft(int left) override;
    void setMsgPanVisible(bool visible) override;
    void setViewerLines(PageViewer viewer, std::vector<std::string> lines) override;

    std::filesystem::path m_appDir;
    std::vector<std::string> m_arguments;
    bool m_helpTried = false;
    HeldKey m_heldKey;
    std::unique_ptr<ProgressKeeper> m_keeper;
    std::optional<TestState> m_kept;
    bool m_keepingFailureTold = false;
    const SpokenPlace* m_spokenPlace = nullptr;
    QString m_spokenText;
    int m_speeches = 0;
    bool m_reportToSpeak = false;
    bool m_savedToSpeak = false;
    QString m_savedText;
    // The answer just given, said once before what the window says next.
    std::optional<bool> m_answerToConfirm;
    // Y or N was pressed on a block's introduction: the reader is told how to go on.
    bool m_continueToTell = false;
    // The row of the result table or graph that the reader was last sent to.
    int m_readerRow = 0;
};
