// The writes outside the bound save, started with the mouse and the keyboard
// on a real X server after another program deleted the row they belong to:
// the refusal shows in a real box, on the screen, and is answered with Enter;
// nothing is stored, and the window keeps what it showed, its buttons and
// the typing.
#include "helper_ventanas.h"

#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenImportar.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "shell/MiModulo.h"
#include "support/AvisoEnPantalla.h"
#include "support/EventosX.h"
#include "support/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Borrado = AccesoDatos::Borrado;

// Each test opens a window on Perez Juan's data, lets the raw connection delete the row the window
// writes under, and then starts the write. The fixture points MiModulo::MiPath at the database
// folder while it runs.
class PadreBorradoX : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        // The previous path is kept here so TearDown can put it back for later tests.
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        // Answering true for every question shows each box for real, so the refusal reaches the
        // screen, where ResponderViendo reads it.
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        ConPerezJuan::TearDown();
    }
    // The file is written into the database folder. An open failure is only an EXPECT, so the test
    // goes on with an empty file.
    QString Archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = base->Carpeta() + QStringLiteral("/") + nombre;
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        // The QFile goes out of scope on return, which closes and flushes it before the path is
        // used.
        return ruta;
    }
    // Another program deletes the row; then `hacer` (a click, a key) meets a
    // real box that is read from the screen and answered with Enter.
    void Rechazada(const QString& borrar, const std::function<bool()>& hacer, Borrado que)
    {
        // The raw connection plays the other program. If its delete fails, its error is printed
        // and the case stops here.
        ASSERT_TRUE(base->Crudo().Ejecutar(borrar)) << base->Crudo().Error().toStdString();
        // Boxes are counted before the action, so the wait below recognises a new one rather than
        // an old one.
        const int cajas = EventosX::Cajas();
        CajaVista dicho;
        // This is armed before the action, so it is already listening when the box opens. It fills
        // `dicho` with the box's text and with whether it was really on view (or why not).
        ResponderViendo(dicho);
        ASSERT_TRUE(hacer());
        // The wait passes once a box has appeared and no message box is still the active modal,
        // meaning Enter has answered it.
        ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        }));
        // The refusal has to carry the deletion text for the kind `que`, for example the parent's
        // text when the filing or monthly return is gone.
        EXPECT_TRUE(dicho.texto.contains(AccesoDatos::TextoBorrado(que))) << dicho.texto.toStdString();
        EXPECT_TRUE(dicho.aLaVista) << dicho.porQue;
        // After Olvidar, exactly one message may be recorded: the refusal. Any second message, or
        // any "satisfactoriamente", means the write went on.
        EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(guion.Mensajes().join(QString()).contains(QStringLiteral("satisfactoriamente"), Qt::CaseInsensitive));
    }

    // The script supplies file choices through Archivo, records every message, and is cleared by
    // Olvidar before each refusal.
    Dlg::Guion guion;
    QString anterior;
};

TEST_F(PadreBorradoX, TheRegistersImportUnderADeletedReturn)
{
    QLineEdit monto;
    QLabel cantidad;
    monto.setText(QStringLiteral("0,00"));
    cantidad.setText(QStringLiteral("0"));
    // The window fills `monto` and `cantidad` for monthly return `sid`, for month 10 of 2004.
    Frm_Registraciones r(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                          QStringLiteral("10"), QStringLiteral("2004")});
    r.show();
    ASSERT_TRUE(EventosX::Activa(&r));
    // The two tab-separated lines end in CRLF, and the panel counts them as "2 registros...".
    guion.Archivo(Archivo(QStringLiteral("registros.txt"), "17/10/2004\tAJUSTE\t10,00\tAGENTE NORTE SRL\t\r\n"
                                                           "18/10/2004\tAJUSTE\t12,00\tAGENTE NORTE SRL\t\r\n"));
    ASSERT_TRUE(EventosX::Clic(r.Importar));
    ASSERT_TRUE(EventosX::Esperar([&] { return r.vsImport->isVisible(); }));
    // Messages from opening the import are dropped, so the count of 1 in Rechazada covers only the
    // refusal.
    guion.Olvidar();
    // The monthly return is the registers' parent, so its deletion is expected to be reported as
    // Borrado::Padre.
    Rechazada(QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid),
              [&] { return EventosX::Clic(r.vsImport->Com_IngresarDatos); }, Borrado::Padre);
    // No register is stored, not even the first of the two lines.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Retenciones")), 0);
    // The panel as it was, its buttons back, the keyboard on "Cerrar".
    EXPECT_TRUE(r.vsImport->isVisible());
    EXPECT_TRUE(r.vsImport->Com_IngresarDatos->isEnabled());
    EXPECT_EQ(r.vsImport->Lab_NumReg->text(), QStringLiteral("2 registros..."));
    EXPECT_TRUE(EventosX::Esperar([&] { return r.vsImport->Command2->hasFocus(); }));
    EXPECT_EQ(monto.text(), QStringLiteral("0,00"));
    EXPECT_EQ(cantidad.text(), QStringLiteral("0"));
}

TEST_F(PadreBorradoX, TheAgentsImportUnderADeletedRegistration)
{
    Frm_AgenImportar f;
    // These name the table and key column the import writes to.
    f.MiTabla = QStringLiteral("Form_AgentRetencion");
    f.MiAg_ID = QStringLiteral("AgRet_ID");
    f.CP01_ID->setText(QString::number(cp01));
    guion.Archivo(Archivo(QStringLiteral("agente.txt"),
                          "1234/5\tGOMEZ ANA\t20-11111111/2\t902-222222/07\tSAN MARTIN\t100\t\t\t\t\t\t0381\t4556677\t"
                          "4000\tCAPITAL\tVALDORA\t10/06/2004\t0001234\tCAPITAL\t10/06/2004\t2.500,00\t1,5\t37,50"));
    f.show();
    // The window takes the scripted file on its own once shown. The wait holds until it has been
    // chosen.
    ASSERT_TRUE(EventosX::Esperar([&] { return !f.ArchivoElegido.isEmpty(); }));
    ASSERT_TRUE(EventosX::Activa(&f));
    // The first sample cell is kept so the test can check the preview is untouched after the
    // refusal.
    const QString muestra = f.ArrayMuestra.Value(0, 0).toString();
    guion.Olvidar();
    Rechazada(QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01),
              [&] { return EventosX::Clic(f.Com_IngresarDatos); }, Borrado::Padre);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Com_IngresarDatos->isEnabled());
    EXPECT_FALSE(f.CancelImport->isVisible());
    EXPECT_EQ(f.ArrayMuestra.Value(0, 0).toString(), muestra);
}

TEST_F(PadreBorradoX, ACreditNoteSavedForADeletedAgent)
{
    // This seeds a perception for agent 5678/9 under `cp01`, giving TDB_Per a first row to pick.
    base->Datos().Ejecutar(
        QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_NumAgPercep, AgPer_Contribuyente, "
                       "AgPer_Fecha_Percepcion, AgPer_NumFactura, AgPer_BaseImp, AgPer_Alicuota, AgPer_Imp_Percibido, "
                       "AgPer_FechaDDJJ, AgPer_DDJJNumForm, AgPer_DDJJFechaPres) VALUES (?, '5678/9', 'GOMEZ ANA', ?, "
                       "'0000077', 1000, 3, 30, ?, '0012345', ?)"),
        QStringLiteral("OK"), {cp01, QDate(2004, 6, 10), QDate(2004, 7, 14), QDate(2004, 7, 14)});
    EntradaAgenCred e;
    e.cmdId = cmd;
    e.contribuyente = QStringLiteral("PEREZ JUAN");
    e.numAgenteRet = QStringLiteral("1234/5");
    e.numAgentePer = QStringLiteral("5678/9");
    e.cp01Id = QString::number(cp01);
    Frm_AgenCred f(e);
    f.Form_Activate();
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    f.TDB_Per->SetBookmark(0);
    // When Elegir opens the add dialog, the handler types 10 into the first figure and accepts,
    // which leaves one pending credit of kind "Per".
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        d->Numero(0)->setText(QStringLiteral("10"));
        d->Command2_Click();
    });
    f.Elegir(true);
    ASSERT_EQ(f.Pendientes().Value(0, 0).toString(), QStringLiteral("Per"));
    // The credit's value is kept so the test can check the pending row survives unchanged.
    const QString credito = f.Pendientes().Value(0, 1).toString();
    ASSERT_TRUE(EventosX::Activa(&f));
    guion.Olvidar();
    Rechazada(QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01),
              [&] { return EventosX::Clic(f.Cmd_Guardar); }, Borrado::Padre);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito")), 0);
    // The pending credit stays, to be stored elsewhere or dropped by the user.
    EXPECT_EQ(f.Pendientes().Value(0, 0).toString(), QStringLiteral("Per"));
    EXPECT_EQ(f.Pendientes().Value(0, 1).toString(), credito);
}

TEST_F(PadreBorradoX, CP03sInterestTypedForADeletedReturn)
{
    // The leading spaces in the name match the way the other tests pass the taxpayer.
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(cp01));
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    f.Sid_ID->setText(QString::number(sid));
    ASSERT_TRUE(EventosX::Enfocar(f.Interes));
    f.Interes->clear();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("12,50")));
    // A computed interest takes no keys: it holds the figure the window put there.
    if (f.Interes->isReadOnly())
        f.Interes->setText(QStringLiteral("12,50"));
    else
        ASSERT_TRUE(EventosX::Esperar([&] { return f.Interes->text() == QStringLiteral("12,50"); }));
    const QString tecleado = f.Interes->text();
    guion.Olvidar();
    // Tab leaves the interest box, which starts the write. Because the row itself is gone rather
    // than its parent, Borrado::Fila is expected.
    Rechazada(QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid),
              [&] { return EventosX::Teclas({QStringLiteral("Tab")}); }, Borrado::Fila);
    // The deleted monthly return must not have been stored again by the write.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3"), QStringLiteral("Sid_ID = %1").arg(sid)), 0);
    EXPECT_EQ(f.Interes->text(), tecleado);
    EXPECT_EQ(f.Sid_ID->text(), QString::number(sid));
}

} // namespace
