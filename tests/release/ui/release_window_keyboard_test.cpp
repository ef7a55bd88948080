// The window as the keyboard and the mouse reach it: the read-only run log in the tab order,
// Enter and Escape, the focus frame, dragging the frameless window, its boxes over it, and a
// window destroyed while its run waits for a box.
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "release_window_fixture.h"
#include "ui/focus_ring.h"

namespace quor::release::ui::testing {
namespace {

QPlainTextEdit* runLog(const QWidget& window) {
    return window.findChild<QPlainTextEdit*>(QStringLiteral("MemoSQL"));
}

// Gives `window` the keyboard, as a click on it would.
void activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST_F(ReleaseWindowTest, run_log_is_read_only_and_tab_passes_through_it) {
    openWindow(std::nullopt);
    activate(*window);
    QPlainTextEdit* memo = runLog(*window);
    memo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(memo->hasFocus());

    QTest::keyClicks(memo, QStringLiteral("abc"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(memo->isReadOnly());
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), advanceButton(*window));
}

TEST_F(ReleaseWindowTest, tab_goes_forward_through_every_control_to_the_advance_button) {
    openWindow(std::nullopt);
    activate(*window);
    auto* first = window->findChild<QWidget*>(QStringLiteral("cbxExecutarBackup"));
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 20 && QApplication::focusWidget() != advanceButton(*window); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), advanceButton(*window))
        << visited.join(' ').toStdString();
    EXPECT_EQ(visited, (QStringList{"cbxExecutarBackup", "CbxAtualizaPreco", "CbxOrdemServico",
                                    "CbxOrcamento", "CbxDAV", "CbxNFe", "CbxNFCe", "CbxMDFe",
                                    "CbxRetaguarda", "CbxNFSe", "MemoSQL"}));
    // Forward from the button the focus comes round to the first box, never off the screen.
    QTest::keyClick(advanceButton(*window), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(ReleaseWindowTest, focus_frame_surrounds_the_focused_control) {
    openWindow(std::nullopt);
    activate(*window);
    const auto* ring = window->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    for (const char* name : {"cbxExecutarBackup", "CbxNFSe", "MemoSQL", "BtnAvancar"}) {
        SCOPED_TRACE(name);
        auto* control = window->findChild<QWidget*>(QLatin1String(name));
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(ring->target(), control);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(ring->geometry().contains(control->geometry()));
        EXPECT_NE(ring->geometry(), control->geometry());
    }
}

TEST_F(ReleaseWindowTest, enter_presses_the_advance_button_from_any_control) {
    openWindow(std::nullopt);  // no Conexao.ini: the run is refused and ends at once
    activate(*window);
    auto* box = window->findChild<QWidget*>(QStringLiteral("CbxDAV"));
    box->setFocus(Qt::TabFocusReason);
    QSignalSpy finished(window.get(), &TFRelease::taskFinished);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60 * 1000));
    EXPECT_EQ(window->state(), TFRelease::State::Finished);
    EXPECT_FALSE(dialogs.boxes.empty());

    // Now "Fechar": Enter from the run log closes the window.
    runLog(*window)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(runLog(*window), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReleaseWindowTest, escape_closes_outside_a_run_and_does_nothing_during_one) {
    openWindow(std::nullopt);
    activate(*window);
    bool visibleAfterEscape = false;
    dialogs.whileFirstBoxIsOpen = [&] {
        QTest::keyClick(runLog(*window), Qt::Key_Escape);
        visibleAfterEscape = window->isVisible();
    };
    runUpdate();
    EXPECT_TRUE(visibleAfterEscape);
    // Escape during the run neither closed nor asked to close (no refusal box).
    for (const auto& shown : dialogs.boxes)
        EXPECT_NE(shown.request.text, TFRelease::kCloseRefusedText);

    QTest::keyClick(runLog(*window), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// The run log's scroll bar keeps a light scheme on the black window: its arrows show dark on
// their buttons, so the thumb cannot merge with them.
TEST_F(ReleaseWindowTest, run_log_scroll_bar_draws_its_arrows_visible) {
    openWindow(std::nullopt);
    QScrollBar* bar = runLog(*window)->verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    const QRect upArrow = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                       QStyle::SC_ScrollBarSubLine, bar);
    ASSERT_FALSE(upArrow.isEmpty());
    // Inside the button, away from its edges: the arrow must be dark on the light button.
    const QImage shot = bar->grab(upArrow.adjusted(3, 3, -3, -3)).toImage();
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    EXPECT_LT(darkest, 160);
    EXPECT_LT(qGray(bar->palette().color(QPalette::WindowText).rgb()), 128);
}

TEST_F(ReleaseWindowTest, dragging_the_background_moves_the_window) {
    openWindow(std::nullopt);
    const QPoint start = window->pos();
    const QPoint grip(120, 60);  // background picture, no control there
    ASSERT_EQ(window->childAt(grip), nullptr);
    const auto send = [&](QEvent::Type type, QPoint offset, Qt::MouseButtons buttons) {
        const QPoint global = window->mapToGlobal(grip) + offset;
        QMouseEvent event(type, QPointF(window->mapFromGlobal(global)), QPointF(global),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, {40, 25}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, 25}, Qt::NoButton);
    EXPECT_EQ(window->pos(), start + QPoint(40, 25));
    // A move without the button held does not drag.
    send(QEvent::MouseMove, {90, 90}, Qt::NoButton);
    EXPECT_EQ(window->pos(), start + QPoint(40, 25));
}

TEST_F(ReleaseWindowTest, message_box_opens_centred_on_the_window) {
    openWindow(std::nullopt);
    window->move(window->screen()->availableGeometry().topLeft() + QPoint(20, 30));
    QApplication::processEvents();
    QtDialogs real;
    QRect boxGeometry;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxGeometry = box->frameGeometry();
            // Set QUOR_RELEASE_BOX_SCREENSHOT to keep a picture of the box over the window (under
            // a real X server: the offscreen platform has no screen to grab).
            if (const char* file = std::getenv("QUOR_RELEASE_BOX_SCREENSHOT")) {
                QTest::qWait(200);
                const QRect area = window->frameGeometry();
                window->screen()
                    ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                    .save(QString::fromLocal8Bit(file));
            }
            box->accept();
        }
    });
    real.showMessage(window.get(),
                     MessageBoxRequest{"Erro de teste", "Erro", MessageIcon::Error, false});
    ASSERT_TRUE(boxGeometry.isValid());
    const QPoint offCentre = boxGeometry.center() - window->frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
}

// Quitting while the run waits for a box: the window's end must answer the box, not wait for
// an operator who is gone. A watchdog turns a deadlock into a failure.
TEST_F(ReleaseWindowTest, destroying_the_window_while_the_run_waits_for_a_box_ends) {
    openWindow(std::nullopt);
    std::mutex mutex;
    std::condition_variable ended;
    bool destroyed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return destroyed; })) {
            std::fputs("window destruction deadlocked\n", stderr);
            std::_Exit(1);
        }
    });
    // The pre-check begins on the run thread, then asks for its first box (no Conexao.ini in
    // the folder) at once; nothing serves the box while this thread waits.
    bool checking = false;
    std::condition_variable checkBegun;
    window->run().observadorEtapas = [&](EtapaExecucao etapa) {
        if (etapa != EtapaExecucao::Verificacao) return;
        std::lock_guard lock(mutex);
        checking = true;
        checkBegun.notify_one();
    };
    QTest::mouseClick(advanceButton(*window), Qt::LeftButton);
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(checkBegun.wait_for(lock, std::chrono::seconds(30), [&] { return checking; }));
    }
    window.reset();
    {
        std::lock_guard lock(mutex);
        destroyed = true;
    }
    ended.notify_one();
    watchdog.join();
    EXPECT_TRUE(dialogs.boxes.empty());  // nobody was asked
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace quor::release::ui::testing
