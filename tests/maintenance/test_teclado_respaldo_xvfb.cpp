// The maintenance window driven by the keyboard alone on a real X server (bare
// and under a window manager): it has no owner, and its restore, its safety
// copy and its dial-up window each show two boxes in a row. After every box
// the window has the keyboard again, and its next access key works.
#include "maintenance/Discador.h"
#include "maintenance/Frm_Backup.h"
#include "maintenance/Frm_Discador.h"
#include "platform/Dialogos.h"
#include "helper_respaldo.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using prueba::EscenarioRespaldo;

class TecladoRespaldoX : public EscenarioRespaldo {
protected:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        REQUIERE_EVENTOS_X();
        Frm_Backup::FijarFinPrograma([] {});
        // A diskette in A: holding a backup of the database the folder has,
        // and an earlier safety copy: the restore and the copy both ask first.
        Unidad('A', CarpetaA());
        prueba::CrearZip(QDir(CarpetaA()).filePath("Ruduvuz.zip"), {{"Ruduvuz.mdb", prueba::BaseDelPrograma()}});
        prueba::Escribir(EnActual("Ruduvuz.mdb"), prueba::BaseDelPrograma());
        QDir(Actual()).mkpath("Archivos");
        prueba::Escribir(EnActual("Archivos/Ruduvuz.mdb"), prueba::BaseDelPrograma());
        // Every box is the real one, answered by Enter once it has the keyboard.
        guion = std::make_unique<Dlg::Guion>();
        guion->cajaReal = [](const Dlg::Pregunta&) { return true; };
        guion->alPreguntar = [](const Dlg::Pregunta&) { EventosX::ResponderCaja({QStringLiteral("Return")}); };
        ventana = std::make_unique<Frm_Backup>();
        ventana->show();
    }
    void TearDown() override
    {
        ventana.reset();
        guion.reset();
        Discador::FijarFabrica({});
        Frm_Backup::FijarFinPrograma({});
        EscenarioRespaldo::TearDown();
    }

    // The keys, then the boxes they show, each answered; then the window has
    // the keyboard back by itself (nobody asks for it on its behalf).
    void Paso(const QStringList& teclas, const QStringList& cajas)
    {
        SCOPED_TRACE(teclas.join(' ').toStdString());
        guion->Olvidar();
        const int antes = EventosX::Cajas();
        ASSERT_TRUE(EventosX::Teclas(teclas));
        ASSERT_TRUE(EventosX::Esperar(
            [&] { return EventosX::Cajas() >= antes + int(cajas.size()) && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(guion->Mensajes(), cajas);
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::activeWindow() == ventana.get(); }));
    }

    // Alt+C until `boton` has the focus: the key goes round the buttons that
    // share it (each press once its events are in: Teclas hears them out).
    void AltC(QPushButton* boton)
    {
        for (int vez = 0; vez < 2 && QApplication::focusWidget() != boton; ++vez) Paso({QStringLiteral("alt+c")}, {});
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == boton; }));
    }

    std::unique_ptr<Dlg::Guion> guion;
    std::unique_ptr<Frm_Backup> ventana;
};

TEST_F(TecladoRespaldoX, EveryAccessKeyWorksAfterEveryBox)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    const QString reemplazo = QStringLiteral("Se está por sobreescribir el archivo ") +
        QDir::toNativeSeparators(EnActual("Ruduvuz.mdb")) + QStringLiteral(" \r\nQuiere reemplazarlo...");
    const QString copia = QStringLiteral("Está seguro que desea sobreescribir el archivo \"Ruduvuz.mdb\" que está "
                                         "ubicado en la carpeta \"Archivos\"?...");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The restore: the overwrite question (Yes), then its result.
        Paso({QStringLiteral("alt+r")}, {reemplazo, QStringLiteral("Descompresión finalizada...")});
        // "&Copiar en diskette" and "&Copiar en Disco Rígido" share their
        // access key, which goes from one to the other; Enter presses it.
        AltC(ventana->CopiarDiskette);
        Paso({QStringLiteral("Return")}, {QStringLiteral("Backup finalizado con éxito...")});
        AltC(ventana->Cmd_DiscoRigido);
        // The copy over the earlier one: No (the default), then the notice.
        Paso({QStringLiteral("Return")}, {copia, QStringLiteral("Operación cancelada...")});
    }
}

// The dial-up window opens over the maintenance window, says that there is no
// dial-up access and closes: the maintenance window has the keyboard again,
// every time.
TEST_F(TecladoRespaldoX, AfterTheDiallerSaysThereIsNoAccessTheWindowKeepsTheKeyboard)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    for (int vez = 1; vez <= 5; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(EventosX::Enfocar(ventana->Cmd_Discar));
        Paso({QStringLiteral("Return")}, {QStringLiteral("Ud. no tiene definido el acceso telefónico a redes...")});
        ASSERT_NE(ventana->VentanaDiscador(), nullptr);
        EXPECT_FALSE(ventana->VentanaDiscador()->isVisible());
        // Its access keys work at once.
        AltC(vez % 2 ? ventana->CopiarDiskette : ventana->Cmd_DiscoRigido);
    }
}

} // namespace
