/*
 * Feeds simulated mouse input to TCustomControl and checks which of its virtual hooks run, and in
 * what order. Each Probe adds its name and the hook's name to a log that the test owns, and two
 * probes can share one log, so the order between neighbouring controls is checked too. The probes
 * hold the log by reference, so each test declares it before the host.
 */
#include "TCustomControl.h"
#include "ControlHost.h"

#include <QApplication>
#include <QEnterEvent>
#include <memory>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Records the hooks the control base calls; moves are left out to keep the logs short.
class Probe : public TCustomControl {
public:
    explicit Probe(Log& log, const char* name)
        : m_log(log)
        , m_name(name)
    {
        // The cases count on this size: (39, 19) is the last pixel inside and x = 40 the first
        // column outside.
        resize(40, 20);
    }

protected:
    // Never large enough to draw anything.
    QSize minimumControlSize() const override { return {1000, 1000}; }
    TColor background() const override { return clWhite; }
    void draw(Canvas&) const override {}
    void mouseEnter() override { note("enter"); }
    void mouseLeave() override { note("leave"); }
    void mouseDown(Qt::MouseButton button, int, int) override
    {
        note(button == Qt::LeftButton ? "down" : "down other");
    }
    void mouseUp(Qt::MouseButton button, int, int) override { note(button == Qt::LeftButton ? "up" : "up other"); }
    void click() override { note("click"); }

private:
    void note(const std::string& what) { m_log.push_back(m_name + " " + what); }
    Log& m_log;
    std::string m_name;
};

} // namespace

TEST(TCustomControl, MouseSequencesGiveEnterLeaveClickInTheWindowsOrder)
{
    struct Case {
        const char* name;
        std::function<void(ControlHost&)> act;
        Log expected;
    };
    const Case cases[] = {
        {"click", [](ControlHost& h) { h.click(5, 5); }, {"a enter", "a down", "a click", "a up"}},
        {"leave and come back while held",
         [](ControlHost& h) {
             // Two moves outside in a row give a single leave, and coming back before the release
             // makes the press count as a click again.
             h.move(5, 5);
             h.press(5, 5);
             h.move(60, 5);
             h.move(-3, 5);
             h.move(39, 19);
             h.release(39, 19);
         },
         {"a enter", "a down", "a leave", "a enter", "a click", "a up"}},
        {"release outside",
         [](ControlHost& h) {
             h.move(5, 5);
             h.press(5, 5);
             h.move(40, 5);
             h.release(40, 5);
             h.move(45, 5);
         },
         {"a enter", "a down", "a leave", "a up"}},
        {"release over the other control",
         [](ControlHost& h) {
             // While the button is held the pointer still belongs to a, so b gets its enter only
             // after a has had its up.
             h.move(5, 5);
             h.press(5, 5);
             h.move(105, 5);
             h.release(105, 5);
         },
         {"a enter", "a down", "a leave", "a up", "b enter"}},
        {"double click",
         [](ControlHost& h) {
             // The second press of a double click brings a down and an up but no second click.
             h.move(5, 5);
             h.doubleClick(5, 5);
         },
         {"a enter", "a down", "a click", "a up", "a down", "a up"}},
        {"right click",
         [](ControlHost& h) { h.click(5, 5, Qt::RightButton); },
         {"a enter", "a down other", "a up other"}},
        {"middle click",
         [](ControlHost& h) { h.click(5, 5, Qt::MiddleButton); },
         {"a enter", "a down other", "a up other"}},
        {"right release of a left press",
         [](ControlHost& h) {
             // Letting go of the right button neither ends the left press nor clicks; the left
             // release still does both.
             h.move(5, 5);
             h.press(5, 5);
             h.press(5, 5, Qt::RightButton);
             h.release(5, 5, Qt::RightButton);
             h.release(5, 5);
         },
         {"a enter", "a down", "a down other", "a up other", "a click", "a up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto* a = new Probe(log, "a");
        ControlHost host(*a);
        auto* b = new Probe(log, "b");
        b->setParent(&host.window());
        // Host coordinates start at Offset, so x = 105 in a case is x = 5 in b, and columns 40 to
        // 99 belong to neither probe.
        b->move(ControlHost::Offset + 100, ControlHost::Offset);
        b->show();
        c.act(host);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(TCustomControl, DisabledControlGetsNoButtonsButStillSeesThePointer)
{
    Log log;
    auto* a = new Probe(log, "a");
    ControlHost host(*a);
    // Disabling stops the down, up and click hooks, while enter and leave still arrive.
    a->setEnabled(false);
    host.click(5, 5);
    host.doubleClick(5, 5);
    host.move(60, 5);
    EXPECT_EQ(log, (Log{"a enter", "a leave"}));
}

TEST(TCustomControl, EnterAndLeaveEventsAreTakenOnceEach)
{
    Log log;
    auto* a = new Probe(log, "a");
    ControlHost host(*a);
    QEnterEvent enter(QPointF(3, 3), QPointF(13, 13), QPointF(13, 13));
    QEvent leave(QEvent::Leave);
    // The second enter and the move after it find the pointer already inside, so they must not
    // call the hook again; the same goes for the second leave.
    QApplication::sendEvent(a, &enter);
    QApplication::sendEvent(a, &enter);
    QTest::mouseMove(a, QPoint(4, 4));
    QApplication::sendEvent(a, &leave);
    QApplication::sendEvent(a, &leave);
    EXPECT_EQ(log, (Log{"a enter", "a leave"}));
}
