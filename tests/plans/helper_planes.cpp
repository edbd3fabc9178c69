/*
 * Helpers that seed the test database and read back results. The inserts chain by key:
 * Contribuyente's key feeds Registro, and Registro's key feeds Plan. Principal builds a plain
 * widget whose child labels carry the main window's object names. CarpetaPruebas picks and creates
 * the printout folder, and LeerITF decodes a bar code from a rendered PDF page.
 */
#include "helper_planes.h"

#include "platform/AccesoDatos.h"
#include "support/LectorBarras.h"

#include <QDir>
#include <QLabel>
#include <QWidget>

qlonglong Contribuyente(AccesoDatos& datos, const QString& nombre)
{
    datos.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (?)"), QStringLiteral("OK"), {nombre});
    // The key is read straight after the insert, so no other insert may run between them.
    return datos.UltimaClave();
}

qlonglong Registro(AccesoDatos& datos, qlonglong cmdId, const QDate& presentacion, const QString& cuit,
                   const QString& ingresosBrutos, const QString& nombre)
{
    datos.Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_CUIT, CP01_IngBrut, "
                       "CP01_Contribuyente, CP01_DomFisc_Domicilio, CP01_DomFisc_Localidad) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        QStringLiteral("OK"),
        {cmdId, presentacion, cuit, ingresosBrutos, nombre, QStringLiteral("SAN MARTIN"), QStringLiteral("CAPITAL")});
    return datos.UltimaClave();
}

qlonglong Plan(AccesoDatos& datos, qlonglong cp01Id, int cuotas, const QDate& vtoCuota2, double importeCuota,
               double tasa, const QString& numero)
{
    // The approval date is two months before the second instalment's due date, and the debt is the
    // instalment times the count with no advance. For example, 20 instalments of 2500 due
    // 2004-01-15 give a debt of 50000 approved 2003-11-15.
    datos.Ejecutar(
        QStringLiteral("INSERT INTO Form_PFP (CP01_ID, PFP_TipoForm, PFP_Tasa, PFP_FechaAprob, "
                       "PFP_FechaVtoCta2, PFP_ImporteDeuda, PFP_ImporteAnticipo, PFP_ImporteCuota, "
                       "PFP_NumPFP, PFP_CantCuotas) VALUES (?, 'PFP01', ?, ?, ?, ?, 0, ?, ?, ?)"),
        QStringLiteral("OK"),
        {cp01Id, tasa, vtoCuota2.addMonths(-2), vtoCuota2, importeCuota * cuotas, importeCuota, numero, cuotas});
    return datos.UltimaClave();
}

std::unique_ptr<QWidget> Principal(qlonglong cmdId, const QString& nombre)
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("Frm_Principal"));
    // Both labels are children of w and die with it.
    auto* id = new QLabel(QString::number(cmdId), w.get());
    id->setObjectName(QStringLiteral("Cmd_ID"));
    auto* n = new QLabel(nombre, w.get());
    n->setObjectName(QStringLiteral("Lab_Contribuyente_Selecc"));
    return w;
}

QString CarpetaPruebas()
{
    const QString bin = qEnvironmentVariable("ORMELA_BINARY_DIR");
    const QString carpeta =
        bin.isEmpty() ? QDir::tempPath() + QStringLiteral("/pruebas") : bin + QStringLiteral("/pruebas");
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(carpeta);
    return carpeta;
}

std::string LeerITF(const QString& pdf, int pagina, double izqMm, double arribaMm, double anchoMm, double altoMm)
{
    const int dpi = 300;
    const QImage img = RenderizarPdf(pdf, dpi, pagina);
    // A page that fails to render gives "", the same as a code that cannot be read.
    if (img.isNull()) return {};
    // Converts millimetres to pixels at 300 dpi, truncating: 25.4 mm gives 300 px and 10 mm gives
    // 118.
    auto p = [dpi](double mm) { return int(mm / 25.4 * dpi); };
    const LecturaBarras l = LeerBarras(img, "ITF", QRect(p(izqMm), p(arribaMm), p(anchoMm), p(altoMm)));
    return l.ok ? l.texto : std::string();
}
