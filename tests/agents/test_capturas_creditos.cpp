// The credit-note register and its amount dialog on the screen of the run,
// every field at the longest value it takes (amounts of 999.999.999.999,99, a
// total of the pending list, a name of 50 letters, a full e-mail, "WWWW"
// where the registration takes four letters): every value, column and caption
// shown whole. Pictures are written when ORMELA_CAPTURAS names a folder.
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "helper_agentes.h"
#include "helper_capturas.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"
#include "support/Modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both texts are exactly 50 letters, which the test asserts before it uses them.
const QString kNombre = QStringLiteral("METALÚRGICA PASEO DEL LITORAL SOCIEDAD ANÓNIMA IND");
const QString kCorreo = QStringLiteral("ADMINISTRACION.CONTABLE@METALURGICAPASEOLITORAL.AR");
// The largest amount, written as the window shows it, with points for thousands and a comma for
// cents.
const QString kImporte = QStringLiteral("999.999.999.999,99");

class CapturasCreditos : public ConBaseTemporal {
protected:
    // Every test starts with an empty command line and a new agent whose name is kNombre.
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        agente = NuevoAgente(base->Datos(), kNombre);
    }
    Agente agente;
};

// Pending events are processed first so the layout has settled before the picture is taken and the
// texts are checked, both under the same name.
void Mirar(QWidget& w, const QString& nombre)
{
    QApplication::processEvents();
    GuardarCaptura(w, nombre);
    RevisarTextos(&w, nombre);
}

TEST_F(CapturasCreditos, EveryValueAndCaptionWhole)
{
    ASSERT_EQ(kNombre.size(), 50);
    ASSERT_EQ(kCorreo.size(), 50);
    AccesoDatos& d = base->Datos();
    // Every address field of the registration gets a long value: W for letters, and 8 or 9 for
    // digits. Street and town are cut with left() to 50 and 25 letters, and the call's answer must
    // be OK.
    ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_Contribuyente = ?, CP01_DomFisc_Email = ?, "
                                        "CP01_DomFisc_Domicilio = ?, CP01_DomFisc_DomNumero = '999999', "
                                        "CP01_DomFisc_Monoblock = 'WWWWWW', CP01_DomFisc_Planta = 'WW', "
                                        "CP01_DomFisc_Depto = 'WWWW', CP01_DomFisc_Piso = '99', "
                                        "CP01_DomFisc_Oficina = 'WWWW', CP01_DomFisc_Te_Caract = '888888', "
                                        "CP01_DomFisc_Telefono = '88888888888888', CP01_DomFisc_CodPostal = '88888', "
                                        "CP01_DomFisc_Localidad = ?, CP01_DomFisc_Provincia = 'ALTAMIRA DEL SUR' "
                                        "WHERE CP01_ID = ?"),
                         QStringLiteral("OK"),
                         {kNombre, kCorreo,
                          QStringLiteral("AVENIDA GOBERNADOR JUAN BAUTISTA BUSTOS ESQ. LOS ANDES").left(50),
                          QStringLiteral("VILLA GOBERNADOR GALVEZ NORTE").left(25), agente.cp01}),
              QStringLiteral("OK"));
    // Collections declared at the register's capacity.
    for (int i = 0; i < 3; ++i) {
        // Three collections on the 5th, 6th and 7th of November 2004, each with base and amount at
        // 999999999999.99 and a name cut to 35 letters.
        Percepcion p;
        p.nombre = QStringLiteral("DISTRIBUIDORA DEL LITORAL NORTE SRL Y ASOCIADOS").left(35);
        p.fecha = QDate(2004, 11, 5 + i);
        p.base = 999999999999.99;
        p.alicuota = 100;
        p.importe = 999999999999.99;
        const qlonglong id = NuevaPercepcion(d, agente.cp01, p);
        // The fields that NuevaPercepcion does not take are filled afterwards on the new row,
        // found by its id.
        ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, "
                                            "AgPer_DDJJNumForm = '9999999', AgPer_DDJJFechaPres = ?, "
                                            "AgPer_NumFactura = '9999999', AgPer_Domicilio = ?, "
                                            "AgPer_DomNumero = '999999', AgPer_Telefono = '9999999999' "
                                            "WHERE AgPer_ID = ?"),
                             QStringLiteral("OK"),
                             {QDate(2004, 12, 14), QDate(2004, 12, 14),
                              QStringLiteral("AVENIDA GOBERNADOR JUAN BAUTISTA BUSTOS ESQ. LOS ANDES").left(50), id}),
                  QStringLiteral("OK"));
    }
    Dlg::Guion guion;
    EntradaAgenCred e;
    e.cmdId = agente.cmd;
    // The name is given with two leading spaces, as the other agent windows in these tests receive
    // it.
    e.contribuyente = QStringLiteral("  ") + kNombre;
    e.numAgenteRet = QStringLiteral("9999999999999");
    e.numAgentePer = QStringLiteral("9999999999999");
    e.cp01Id = QString::number(agente.cp01);
    Frm_AgenCred f(e);
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The stored row reached the window: the e-mail shows whole, and a four-letter field is full
    // of W.
    ASSERT_EQ(f.Text1(9)->text(), kCorreo);
    ASSERT_EQ(f.Text1(39)->text(), QStringLiteral("WWWW"));

    // Three credits of the whole amount: the pending list and its total.
    for (int fila = 0; fila < 3; ++fila) {
        // Each pass selects one row of TDB_Per and registers the dialog's handler before Elegir
        // opens the dialog. The handler types the amount, takes the dialog's picture and closes it
        // with Command2_Click.
        f.TDB_Per->SetBookmark(fila);
        AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
            auto* dlg = static_cast<Frm_AgenCredAdd*>(w);
            dlg->Numero(0)->setText(kImporte);
            QApplication::processEvents();
            Mirar(*dlg, QStringLiteral("creditos_importe"));
            dlg->Command2_Click();
        });
        f.Elegir(true);
    }
    ASSERT_EQ(f.TDBGrid1->TextoCelda(2, 1), kImporte);
    EXPECT_EQ(f.TDBGrid1->FooterText(1), QStringLiteral("2.999.999.999.999,97"));
    Mirar(f, QStringLiteral("creditos_eleccion"));

    // Stored, and listed.
    f.Cmb_Buscar_Click();
    ASSERT_EQ(f.TDB_Credito->model()->rowCount(), 3);
    EXPECT_EQ(f.TDB_Credito->TextoCelda(0, 2), kImporte);
    Mirar(f, QStringLiteral("creditos_lista"));
    // ColumnasCortadas runs a second time only to list the cut columns in the failure message.
    EXPECT_TRUE(ColumnasCortadas(f.TDB_Credito).isEmpty()) << ColumnasCortadas(f.TDB_Credito).join('\n').toStdString();
    f.hide();
}

} // namespace
