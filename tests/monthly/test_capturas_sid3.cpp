// Pictures of the monthly-return window on each page, for looking at the
// layout: written only when ORMELA_CAPTURAS names a folder. Every page is
// also checked for fields squeezed below their size hint.
#include "support/Captura.h"
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "support/BaseTemporal.h"
#include "support/Tecleo.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture gives each test its own temporary database.
class CapturasSid3 : public ConBaseTemporal {};

// The screen and text checks always run. The PNG is written only when ORMELA_CAPTURAS is set, and
// mkpath creates any missing parent folders first.
void Guardar(QWidget& w, const QString& nombre)
{
    RevisarPantalla(&w, nombre);
    RevisarTextos(&w, nombre);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".png")));
}

// Hidden fields are skipped, because on another page they have no laid-out size to compare. A
// visible field narrower than its minimum size hint fails the test.
void SinCamposAplastados(QWidget& w, const QString& donde)
{
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        EXPECT_GE(e->width(), e->minimumSizeHint().width())
            << donde.toStdString() << " " << e->objectName().toStdString();
    }
}

TEST_F(CapturasSid3, EveryPage)
{
    AccesoDatos& d = base->Datos();
    // A taxpayer with one registration and two returns, August and September 2003. The August
    // return has two lines, the second at 3,5%.
    const qlonglong cmd = Mensual::Contribuyente(d);
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:VENTA AL POR MENOR DE ALMACEN"), 4000);
    Mensual::LineaRetorno(d, s, QStringLiteral("100002"), QStringLiteral("Com7:KIOSCO"), 1234.56, 3.5);
    Mensual::Retorno(d, f1, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    // A name of 50 letters, as the registration keeps it.
    const QString nombre = QStringLiteral("METALÚRGICA PASEO DEL LITORAL SOCIEDAD ANÓNIMA IND");
    // The stored registration name is replaced by the 50-letter name, so page 0 shows the longest
    // name the field has to fit.
    ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_Contribuyente = ? WHERE CP01_ID = ?"),
                         QStringLiteral("OK"), {nombre, f1}),
              QStringLiteral("OK"));

    // The script answers any dialogs and records their messages, which must stay empty to the end.
    Dlg::Guion guion;
    // The name passed here has leading spaces; page 0 shows the stored registration name instead,
    // as checked below.
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(f1));
    f.Lst_Periodos->setCurrentRow(1);
    f.show();
    Tecleo::Quietud();
    // Quietud lets pending layout and paint events settle before each page is grabbed and checked.
    for (int i = 0; i < 3; ++i) {
        f.vsIndexTab1->setCurrentIndex(i);
        Tecleo::Quietud();
        Guardar(f, QStringLiteral("sid3_pag%1").arg(i));
        if (i == 0) {
            EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), nombre);
        }
        SinCamposAplastados(f, QStringLiteral("pag%1").arg(i));
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(CapturasSid3, Dialogs)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = Mensual::Contribuyente(d);
    // A single return, for November 2003, with no lines.
    const qlonglong s = Mensual::Retorno(d, Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10)), 11, 2003);
    Dlg::Guion guion;
    // Five line edits as the fields NuevoTramite fills in.
    QLineEdit a, b, c, e, n;
    NuevoTramite nt(DestinoNuevoTramite{&a, &b, &c, &e, &n, cmd, 1});
    nt.show();
    Tecleo::Quietud();
    Guardar(nt, QStringLiteral("nuevo_tramite"));
    SinCamposAplastados(nt, QStringLiteral("NuevoTramite"));

    // One withholding row, so the register shows a filled line in its picture.
    d.Ejecutar(
        QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, Per_Año, "
                       "Per_Responsable, Per_CUIT, Per_NumAgenteRet) VALUES (?, ?, 'RETENCIÓN BANCARIA', 1234.5, "
                       "11, 2003, 'BANCO DEL VALDORA', '30-71234567/1', '4321/5')"),
        QStringLiteral("OK"), {s, QDate(2003, 11, 10)});
    QLineEdit monto;
    QLabel cantidad;
    Frm_Registraciones r(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(s),
                                          QStringLiteral("11"), QStringLiteral("2003")});
    r.setWindowTitle(QStringLiteral("Retenciones..."));
    r.show();
    Tecleo::Quietud();
    Guardar(r, QStringLiteral("registraciones"));
    SinCamposAplastados(r, QStringLiteral("Frm_Registraciones"));

    const QString archivo = base->Carpeta() + QStringLiteral("/importar.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three rows: a quoted concept containing an apostrophe, a plain row, and a row whose date
    // cannot be read.
    f.write("17/11/2003\t\"AJUSTE O'BRIEN\"\t2.345,60\tAGENTE NORTE SRL\t30 71234567 1\n"
            "18/11/2003\tOTRO\t10,5\tAGENTE SUR\t30 71234567 2\n"
            "sin fecha\tX\t1\tY\t\n");
    f.close();
    // The script hands this path to the file dialog the import opens.
    guion.Archivo(archivo);
    // The import runs and its data is entered before the register is photographed.
    r.Importar_Click();
    r.Com_IngresarDatos_Click();
    Tecleo::Quietud();
    Guardar(r, QStringLiteral("importacion"));
}

} // namespace
