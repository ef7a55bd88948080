// The window as it opens: its frame, every control's place, text and state, the starting
// choices the command line makes, and the folder browser.
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "release_window_fixture.h"
#include "ui/run_window.h"

namespace quor::release::ui::testing {
namespace {

// One expected control, looked up by object name and compared field by field. Geometry is compared
// only for visible controls, and a width of 0 leaves the size unchecked.
struct ControlCase {
    const char* name;
    QRect geometry;  // width/height 0: the control's own size
    const char* text;
    bool enabled;
    bool visible;
    int checked;  // -1: not a check box
};

// The window's starting controls. A null text skips the text comparison: the folder box's text
// depends on the folder opened, and the procedure memo is checked further down by its content. The
// hidden buttons carry an empty rectangle because position is not compared for invisible controls.
const ControlCase kControls[] = {
    {"Label1", {619, 22, 0, 0}, "Build 2026 - 9175", true, true, -1},
    {"Image2", {745, 12, 38, 38}, "", true, true, -1},
    {"cbxExecutarBackup", {227, 136, 0, 0}, "Executar backup da base", true, true, 1},
    {"Label3", {227, 177, 0, 0}, "Caminho da release", true, true, -1},
    {"edCaminhoAtualizacao", {227, 193, 294, 19}, nullptr, false, true, -1},
    {"btnEscolherDiretorio", {527, 191, 29, 23}, "...", true, true, -1},
    {"CbxAtualizaPreco", {227, 215, 0, 0}, "Atualiza Preço", true, true, 1},
    {"CbxOrdemServico", {227, 233, 0, 0}, "Ordem de Serviço", true, true, 1},
    {"CbxOrcamento", {227, 251, 0, 0}, "Orçamento", true, true, 1},
    {"CbxDAV", {227, 269, 0, 0}, "DAV", true, true, 1},
    {"CbxNFe", {227, 287, 0, 0}, "NFe", true, true, 1},
    {"CbxNFCe", {227, 305, 0, 0}, "NFCe", true, true, 1},
    {"CbxMDFe", {227, 324, 0, 0}, "MDFe", true, true, 1},
    {"CbxRetaguarda", {227, 342, 0, 0}, "Retaguarda", true, true, 1},
    {"CbxNFSe", {227, 360, 0, 0}, "NFSe", true, true, 1},
    {"MemoSQL", {352, 234, 438, 136}, "", true, true, -1},
    {"LbProgresso", {227, 398, 0, 0}, "Progresso", true, true, -1},
    {"BtnAvancar", {607, 389, 194, 37}, "Avançar", true, true, -1},
    {"Button1", {0, 0, 0, 0}, "atualisa IBPT", true, false, -1},
    {"Button2", {0, 0, 0, 0}, "Button2", true, false, -1},
    {"Button3", {0, 0, 0, 0}, "TESTE", true, false, -1},
    {"MemoSQLProcedure", {907, 61, 864, 76}, nullptr, true, true, -1},
};

// Reads a control's text by trying each widget kind in turn, and QAbstractButton covers both push
// buttons and check boxes. Any other kind gives an empty string, so such a control can only match
// a row whose text is "".
QString textOf(const QWidget& widget) {
    if (const auto* w = qobject_cast<const QLabel*>(&widget)) return w->text();
    if (const auto* w = qobject_cast<const QAbstractButton*>(&widget)) return w->text();
    if (const auto* w = qobject_cast<const QLineEdit*>(&widget)) return w->text();
    if (const auto* w = qobject_cast<const QPlainTextEdit*>(&widget)) return w->toPlainText();
    return {};
}

// The client area is 807 by 440 and cannot be resized, because the minimum and maximum sizes must
// match.
TEST_F(ReleaseWindowTest, opens_borderless_black_centred_and_fixed_at_807_by_440) {
    openWindow(std::nullopt);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(807, 440));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Instalador Corvane"));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::black));
    // The frame's centre must equal the centre of its screen's available area, not the centre of
    // the whole screen.
    EXPECT_EQ(window->frameGeometry().center(), window->screen()->availableGeometry().center());
    // The background picture fills the client area: corners show it, not the black brush.
    const QImage shot = window->grab().toImage();
    // The background picture comes from the Qt resource system. A null image would leave nothing
    // to compare the corners against, hence the ASSERT.
    const QImage picture(QStringLiteral(":/release/fundo.png"));
    ASSERT_FALSE(picture.isNull());
    // Each corner sits one pixel inside the edges: 805 is 807 minus 2 and 438 is 440 minus 2. A
    // failure prints the corner as x,y.
    for (const QPoint corner : {QPoint(1, 1), QPoint(805, 1), QPoint(1, 438), QPoint(805, 438)})
        EXPECT_EQ(shot.pixelColor(corner), picture.pixelColor(corner))
            << corner.x() << "," << corner.y();
}

TEST_F(ReleaseWindowTest, every_control_starts_at_its_place_with_its_text_and_state) {
    openWindow(std::nullopt);
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        // The ASSERT ends the whole test at the first missing control, and the SCOPED_TRACE above
        // names that control in the failure.
        const auto* widget = window->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr);
        if (c.visible) {
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            // A row with width 0 means the control keeps its own size, so only its position is
            // compared.
            if (c.geometry.width() > 0) {
                EXPECT_EQ(widget->size(), c.geometry.size());
            }
        }
        if (c.text != nullptr) {
            EXPECT_EQ(textOf(*widget), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        EXPECT_EQ(widget->isVisible(), c.visible);
        // A checked value of 1 means ticked. Every row that sets checked names a check box, which
        // the cast relies on.
        if (c.checked >= 0) {
            EXPECT_EQ(qobject_cast<const QCheckBox*>(widget)->isChecked(), c.checked == 1);
        }
    }
    const auto* folderBox = window->findChild<QLineEdit*>(QStringLiteral("edCaminhoAtualizacao"));
    // Besides being disabled, the folder box takes no focus, so the operator cannot type a path
    // into it.
    EXPECT_EQ(folderBox->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Image2"))->cursor().shape(),
              Qt::PointingHandCursor);
    const auto* procedure = window->findChild<QPlainTextEdit*>(QStringLiteral("MemoSQLProcedure"));
    EXPECT_TRUE(procedure->isReadOnly());
    // The procedure memo is read-only. Only the presence of the procedure name is checked, not its
    // full text.
    EXPECT_TRUE(procedure->toPlainText().contains(QStringLiteral("SP_RATEIO_PRVD")));
    // The SQL memo's editing background is the light grey 247,247,247 rather than the palette
    // default.
    EXPECT_EQ(
        window->findChild<QWidget*>(QStringLiteral("MemoSQL"))->palette().color(QPalette::Base),
        QColor(247, 247, 247));
}

TEST_F(ReleaseWindowTest, opening_sets_destino_from_the_folder_box_and_enables_the_button) {
    openWindow(std::nullopt);
    EXPECT_EQ(window->state(), TFRelease::State::Ready);
    EXPECT_TRUE(advanceButton(*window)->isEnabled());
    // Destino is the folder box's path with a trailing slash, so a box reading .../janela1/vazia
    // gives .../janela1/vazia/.
    EXPECT_EQ(window->run().state().Destino, (root / "janela1" / "vazia").string() + "/");
}

TEST_F(ReleaseWindowTest, the_command_line_chooses_the_folder_and_clears_boxes) {
    LaunchOptions options;
    options.installDir = "/srv/loja/QUOR";
    options.noBackup = true;
    // The unknown name NaoExiste must not stop the window from opening. The known names clear
    // their own boxes and leave the others ticked.
    options.skipPrograms = {"CbxNFe", "CbxDAV", "NaoExiste"};
    const ReleaseWindowSetup setup = setupFromOptions(options);
    // The window is built directly rather than through openWindow, so that the setup made from the
    // options reaches the constructor.
    window = std::make_unique<TFRelease>(data, dialogs, setup, &stages);

    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("edCaminhoAtualizacao"))->text(),
              QStringLiteral("/srv/loja/QUOR"));
    // noBackup clears the backup box, and each skipped program clears its own box. Programs that
    // were not named stay ticked.
    const std::vector<std::pair<const char*, bool>> expected = {
        {"cbxExecutarBackup", false}, {"CbxNFe", false}, {"CbxDAV", false}, {"CbxNFCe", true},
        {"CbxAtualizaPreco", true},   {"CbxNFSe", true}};
    for (const auto& [name, checked] : expected)
        EXPECT_EQ(window->findChild<QCheckBox*>(QLatin1String(name))->isChecked(), checked) << name;
}

// One use of the folder browser. The answer is what the fake dialog returns, and nullopt stands
// for a cancel.
struct FolderCase {
    const char* label;
    std::optional<QString> answer;
    bool buttonEnabled;
    bool folderChanged;
};

TEST_F(ReleaseWindowTest, folder_browser_enables_the_button_only_when_a_folder_is_chosen) {
    const FolderCase cases[] = {
        {"cancelled", std::nullopt, false, false},
        {"chosen", QStringLiteral("/srv/loja/QUOR"), true, true},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case opens a fresh window, so the first case's choice cannot leak into the second.
        openWindow(std::nullopt);
        const QString before =
            window->findChild<QLineEdit*>(QStringLiteral("edCaminhoAtualizacao"))->text();
        dialogs.folder = c.answer;
        // Only the titles recorded by this click are counted.
        dialogs.folderTitles.clear();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnEscolherDiretorio")),
                          Qt::LeftButton);

        ASSERT_EQ(dialogs.folderTitles.size(), 1u);
        EXPECT_EQ(dialogs.folderTitles[0], QStringLiteral("Selecione o diretório"));
        // After a cancel the advance button is disabled, even though opening had enabled it. A
        // chosen folder enables it again.
        EXPECT_EQ(advanceButton(*window)->isEnabled(), c.buttonEnabled);
        const QString after =
            window->findChild<QLineEdit*>(QStringLiteral("edCaminhoAtualizacao"))->text();
        // A cancel keeps the box's earlier text, while a choice replaces it with the answer.
        EXPECT_EQ(after, c.folderChanged ? *c.answer : before);
        if (c.folderChanged) {
            EXPECT_EQ(window->run().state().Destino, "/srv/loja/QUOR/");
        }
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

}  // namespace
}  // namespace quor::release::ui::testing
