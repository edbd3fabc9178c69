// The program's help pages: found beside the program, shown in a window of
// their own, and a plain message when they are not there.
#include "shell/AyudaShell.h"

#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "shell/MiModulo.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// Each test gets a fresh temporary folder as the program folder, so help pages exist only when a
// test writes them with Pagina.
class AyudaPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global program path is saved here and restored in TearDown, so later tests see it
        // unchanged.
        guardado_ = MiModulo::MiPath;
        MiModulo::MiPath = tmp_.path() + "/";
        AyudaShell::Instalar();
    }
    void TearDown() override
    {
        // The help window is closed and the handler emptied before the path is restored, so no
        // later test reaches this test's window or folder.
        AyudaShell::CierraAyuda();
        Ayuda::FijarManejador({});
        MiModulo::MiPath = guardado_;
    }
    // Writes a page under the Ayuda subfolder, creating that folder on first use; if the file
    // cannot be opened, a fatal failure is recorded and nothing is written.
    void Pagina(const QString& nombre, const QString& texto)
    {
        QDir(tmp_.path()).mkpath("Ayuda");
        QFile f(QDir(tmp_.path()).filePath("Ayuda/" + nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("<html><body><h1>" + texto + "</h1></body></html>").toUtf8());
    }
    QTemporaryDir tmp_;
    QString guardado_;
};

TEST_F(AyudaPrograma, MissingHelpIsToldPlainly)
{
    Dlg::Guion guion;
    // With no Ayuda folder, the contents and topic 10 are each refused with the same message,
    // which names the expected folder in native separators.
    Ayuda::Contenido();
    Ayuda::Mostrar(10);
    ASSERT_EQ(guion.Mensajes().size(), 2);
    const QString esperado = "No se encontró la ayuda del programa.\r\nDebe estar en la carpeta " +
        QDir::toNativeSeparators(tmp_.path() + "/Ayuda") + " (página de inicio \"index.html\").";
    EXPECT_EQ(guion.Mensajes()[0], esperado);
    EXPECT_EQ(guion.Mensajes()[1], esperado);
    EXPECT_EQ(AyudaShell::VentanaAbierta(), nullptr);
}

TEST_F(AyudaPrograma, ContentsAndTopicsOpenInTheHelpWindow)
{
    Pagina("index.html", "Contenido");
    Pagina("10.html", "Menú principal");
    Dlg::Guion guion;

    Ayuda::Contenido();
    QWidget* v = AyudaShell::VentanaAbierta();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    auto* visor = v->findChild<QTextBrowser*>();
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->toPlainText().contains("Contenido"));

    Ayuda::Mostrar(10);
    // A second request reuses the window already open rather than opening another.
    EXPECT_EQ(AyudaShell::VentanaAbierta(), v);
    EXPECT_TRUE(visor->toPlainText().contains("Menú principal"));

    // A topic the pages do not hold is said so; the window stays as it was.
    Ayuda::Mostrar(540);
    EXPECT_EQ(guion.Mensajes(), QStringList{"La ayuda del programa no tiene el tema 540."});
    EXPECT_TRUE(visor->toPlainText().contains("Menú principal"));

    Ayuda::Cerrar();
    // Posted deferred deletions are processed so that a window removed through deleteLater is gone
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AyudaShell::VentanaAbierta(), nullptr);
}

TEST(AyudaCarpeta, ProgramFolderWithOrWithoutTrailingSeparator)
{
    const QString guardado = MiModulo::MiPath;
    MiModulo::MiPath = "/opt/tarvex/";
    // The trailing separator of the program path is not doubled: "/" gives "/Ayuda".
    EXPECT_EQ(AyudaShell::CarpetaAyuda(), "/opt/tarvex/Ayuda");
    MiModulo::MiPath = "/";
    EXPECT_EQ(AyudaShell::CarpetaAyuda(), "/Ayuda");
    // Restored by hand because this plain test has no TearDown; a failing EXPECT above still lets
    // this line run.
    MiModulo::MiPath = guardado;
}

} // namespace
