/*
 * Builds the IB16 and AP02 declaration files as fixed-width records. Each field helper appends its
 * field straight onto one record text: zero-filled digits, fixed-decimal amounts, dates and signs.
 * The public Campo* functions run the same helpers on an empty text, so a single field and a whole
 * record follow one rule. Filas reads the taxpayer's register rows that carry the declaration
 * number, and Armar turns each row into a record, stopping at the first one refused. Generar ties
 * reading, building and writing together under a status message and the wait cursor, and offers
 * the diskette copy only after a successful write.
 */
#include "agents/DeclaracionArchivos.h"

#include "platform/AccesoDatos.h"
#include "platform/Dinero.h"
#include "platform/Dialogos.h"
#include "platform/FinPedido.h"
#include "platform/VB.h"
#include "platform/Ventana.h"
#include "shell/ArchivoPresentacion.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <functional>

namespace DeclaracionArchivos {

namespace {
// Line break for the failure messages, which put a blank line between the file name and the
// reason.
const QString CrLf = QStringLiteral("\r\n");

// The value as a number, when it is one (a text under the regional profile).
bool ComoNumero(const QVariant& v, double& n)
{
    // A null or invalid value is no number, so the field writers leave zeros and write no minus
    // sign for it.
    if (v.isNull() || !v.isValid()) return false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        n = v.toDouble();
        return true;
    // Dates are refused outright rather than converted, so a date column never passes as a number.
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return false;
    // Any other type, text included, counts as a number only when VB::CDbl reports that it parsed;
    // n then holds its value.
    default: {
        bool ok = false;
        n = VB::CDbl(v.toString(), &ok);
        return ok;
    }
    }
}

QDate ComoFecha(const QVariant& v)
{
    // Text is read with VB::CDate; every other type, numbers included, gives an invalid date,
    // which AgregarFecha writes as zeros.
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) return VB::CDate(v.toString());
    return {};
}

// Null gives an empty text, so a missing register value becomes an all-zero digits field.
QString TextoDe(const QVariant& v) { return v.isNull() ? QString() : VB::CStr(v); }

// The message of a value too wide for its field, naming the row and the field.
QString NoCabe(const FilaDeclaracion& f, const QString& campo, int ancho)
{
    // The row is named by its trimmed taxpayer name and its date, with placeholders when either is
    // missing, so the user can find it in the register.
    const QDate d = ComoFecha(f.fecha);
    return campo + QStringLiteral(" de la fila de ") +
        (f.contribuyente.trimmed().isEmpty() ? QStringLiteral("(sin nombre)") : f.contribuyente.trimmed()) +
        QStringLiteral(" del ") + (d.isValid() ? VB::CStr(d) : QStringLiteral("(sin fecha)")) +
        QStringLiteral(" no cabe en los %1 dígitos del campo...").arg(ancho);
}

// CampoDigitos written at the end of a record: the records of a declaration
// are built a hundred thousand at a time, field after field in one text.
void AgregarDigitos(QString& r, const QString& texto, int ancho)
{
    // The field's width is reserved as zeros first. The text's digits are then copied from its
    // rightmost character leftwards into the free slots, and any non-digit is skipped. Example:
    // "1234/5" at width 5 gives 12345, "12" gives 00012, and "1234567" stops when k reaches 0,
    // giving 34567.
    const qsizetype inicio = r.size();
    r.resize(inicio + ancho, QLatin1Char('0'));
    QChar* campo = r.data() + inicio;
    int k = ancho;
    for (qsizetype i = texto.size() - 1; i >= 0 && k > 0; --i) {
        const QChar c = texto.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) campo[--k] = c;
    }
}

// A number's digits appended as a field of `ancho` (zeros when it is no
// number); false when they are more than the field holds.
bool AgregarImporte(QString& r, const QVariant& valor, int ancho, int decimales)
{
    const qsizetype inicio = r.size();
    r.resize(inicio + ancho, QLatin1Char('0'));
    double n = 0;
    // A value that is no number leaves the zeros and reports that it fits.
    if (!ComoNumero(valor, n)) return true;
    const std::string d = Dinero::CifrasFijas(n, decimales);
    QChar* campo = r.data() + inicio;
    const int m = int(d.size());
    // The last min(m, ancho) characters of d go in right-aligned. When m exceeds ancho the field
    // holds only the low digits, and the false result makes the caller drop the record. For
    // example, if d is "1250" (12.50 at two decimals), width 6 gives 001250.
    for (int i = 0; i < std::min(m, ancho); ++i) campo[ancho - 1 - i] = QLatin1Char(d[size_t(m - 1 - i)]);
    return m <= ancho;
}

void AgregarFecha(QString& r, const QVariant& valor, bool anioCompleto)
{
    const QDate d = ComoFecha(valor);
    const int ancho = anioCompleto ? 8 : 6;
    const qsizetype inicio = r.size();
    r.resize(inicio + ancho, QLatin1Char('0'));
    if (!d.isValid()) return;
    // Only the year's last four or two digits are kept, and abs drops any sign.
    const int anio = std::abs(d.year()) % (anioCompleto ? 10000 : 100);
    // cifras holds D, D, M, M, then four year digits; with the short year the thousands and
    // hundreds are zero, since anio is below 100.
    const int cifras[] = {d.day() / 10, d.day() % 10, d.month() / 10, d.month() % 10, anio / 1000 % 10,
                          anio / 100 % 10, anio / 10 % 10, anio % 10};
    QChar* campo = r.data() + inicio;
    for (int i = 0; i < 4; ++i) campo[i] = QLatin1Char(char('0' + cifras[i]));
    // Positions 0 to 3 take the day and month, and the rest take the year's last ancho - 4 digits.
    // With ancho 6, i = 4 and 5 read cifras[6] and cifras[7], the year's tens and units; with
    // ancho 8 they read cifras[4] to cifras[7].
    for (int i = 4; i < ancho; ++i) campo[i] = QLatin1Char(char('0' + cifras[i + 8 - ancho]));
}

void AgregarSigno(QString& r, const QVariant& valor)
{
    double n = 0;
    // A value that is no number gets a blank, the same as zero or a positive amount.
    r.append(QLatin1Char(ComoNumero(valor, n) && n < 0 ? '-' : ' '));
}

// The agent field holds five digits and the number field seven; separators such as the slash of
// "####/#" are dropped by CampoDigitos.
QString Agente(const QString& numAgente) { return CampoDigitos(numAgente, 5); }
QString Numero(const QString& numero) { return CampoDigitos(numero, 7); }
} // namespace

QString CampoDigitos(const QString& texto, int ancho)
{
    // Filled from the right: the last `ancho` digits, zeros before them.
    QString r;
    AgregarDigitos(r, texto, ancho);
    return r;
}

// Same appending rule the records use, run on an empty text.
Campo CampoImporte(const QVariant& valor, int ancho, int decimales)
{
    Campo c;
    c.cabe = AgregarImporte(c.texto, valor, ancho, decimales);
    return c;
}

QString CampoFecha(const QVariant& valor, bool anioCompleto)
{
    QString r;
    AgregarFecha(r, valor, anioCompleto);
    return r;
}

QString CampoSigno(const QVariant& valor)
{
    QString r;
    AgregarSigno(r, valor);
    return r;
}

Registro CabeceraIB16(const QString& numAgente, const QString& numero, const QString& total)
{
    double n = 0;
    // A detail field that is no number writes zeros, but a total that is no number refuses the
    // header; the total arrives as regional text.
    if (!ComoNumero(total, n)) return {{}, QStringLiteral("El importe total de la declaración no es un número...")};
    const Campo importe = CampoImporte(total, 15);
    if (!importe.cabe)
        return {{}, QStringLiteral("El importe total de la declaración no cabe en los 15 dígitos del campo...")};
    // 5 + 7 + 1 + 15 + 42 = 70 characters.
    return {Agente(numAgente) + Numero(numero) + QStringLiteral("1") + importe.texto + QString(42, QLatin1Char(' ')),
            {}};
}

// The detail records are appended field after field in one text: a
// declaration writes a hundred thousand of them.
Registro DetalleIB16(const QString& numAgente, const QString& numero, const FilaDeclaracion& f)
{
    QString r;
    // Reserved at the full 70 characters (5 + 7 + 1 + 11 + 11 + 7 + 6 + 6 + 15 + 1), so the
    // appends need no further growth.
    r.reserve(70);
    AgregarDigitos(r, numAgente, 5);
    AgregarDigitos(r, numero, 7);
    r.append(QLatin1Char('2'));
    AgregarDigitos(r, TextoDe(f.ibrutos), 11);
    AgregarDigitos(r, TextoDe(f.cuit), 11);
    AgregarDigitos(r, TextoDe(f.comprobante), 7);
    AgregarFecha(r, f.fecha, false);
    // The rate is checked before the amount, so a row with both too wide is reported for the rate;
    // the rate's six places carry four decimals.
    if (!AgregarImporte(r, f.alicuota, 6, 4)) return {{}, NoCabe(f, QStringLiteral("La alícuota"), 6)};
    if (!AgregarImporte(r, f.importe, 15, 2)) return {{}, NoCabe(f, QStringLiteral("El importe retenido"), 15)};
    // The sign follows the amount's unsigned digits.
    AgregarSigno(r, f.importe);
    return {r, {}};
}

Registro RegistroAP02(const QString& numAgente, const QString& numero, const FilaDeclaracion& f)
{
    QString r;
    // 82 characters: 5 + 7 + 7 + 11 + 11 + 8 + 13 + 9 + 1 + 9 + 1.
    r.reserve(82);
    AgregarDigitos(r, numAgente, 5);
    AgregarDigitos(r, numero, 7);
    // The declaration number fills both seven-digit fields.
    AgregarDigitos(r, numero, 7);
    AgregarDigitos(r, TextoDe(f.ibrutos), 11);
    AgregarDigitos(r, TextoDe(f.cuit), 11);
    AgregarFecha(r, f.fecha, true);
    AgregarDigitos(r, TextoDe(f.comprobante), 13);
    if (!AgregarImporte(r, f.baseImponible, 9, 2)) return {{}, NoCabe(f, QStringLiteral("La base imponible"), 9)};
    // The base and the amount are each followed by their own sign.
    AgregarSigno(r, f.baseImponible);
    if (!AgregarImporte(r, f.importe, 9, 2)) return {{}, NoCabe(f, QStringLiteral("El importe percibido"), 9)};
    AgregarSigno(r, f.importe);
    return {r, {}};
}

// ---- Files ----------------------------------------------------------------------

namespace {
// The register rows carrying the declaration number, of every filing of the taxpayer.
// The columns of one register: withholdings (IB16) or collections (AP02).
struct Columnas {
    // tabla is the register joined as A, and p is put before the column names the registers share.
    // The other three are the columns whose names differ between the registers.
    QString tabla, p, comprobante, fecha, importe;
};
Columnas ColumnasDe(bool retencion)
{
    if (retencion)
        return {QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_"), QStringLiteral("AgRet_NumRecibo"),
                QStringLiteral("AgRet_Fecha_Retencion"), QStringLiteral("AgRet_Imp_Retenido")};
    return {QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_"), QStringLiteral("AgPer_NumFactura"),
            QStringLiteral("AgPer_Fecha_Percepcion"), QStringLiteral("AgPer_Imp_Percibido")};
}

bool Filas(const EntradaDeclaracion& e, bool retencion, std::vector<FilaDeclaracion>& filas, QString* error)
{
    const Columnas k = ColumnasDe(retencion);
    // Fields come in the order the loop below reads them, 0 to 7. The taxpayer id is written into
    // the text as a number, while the declaration number is bound to the ?. Ordering by date and
    // then ID keeps entry order within a date.
    const QString sql = QStringLiteral("SELECT ") + k.p + QStringLiteral("IBrutos, ") + k.p + QStringLiteral("CUIT, ") +
        k.comprobante + QStringLiteral(", ") + k.fecha + QStringLiteral(", ") + k.importe + QStringLiteral(", ") + k.p +
        QStringLiteral("Alicuota, ") + k.p + QStringLiteral("BaseImp, ") + k.p + QStringLiteral("Contribuyente ") +
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN ") + k.tabla +
        QStringLiteral(" as A ON Form_Cp01.CP01_ID = A.CP01_ID ") + QStringLiteral(" Where CMD.CMD_ID = ") +
        QString::number(e.cmdId) + QStringLiteral(" ") + QStringLiteral(" AND ") + k.p +
        QStringLiteral("DDJJNumForm = ? ") + QStringLiteral(" ORDER BY ") + k.fecha + QStringLiteral(", ") + k.p +
        QStringLiteral("ID ");
    filas.clear();
    // Stepped row by row: a large agent's declaration takes a hundred thousand rows.
    LectorConsulta lector(MiModulo::Datos(), sql, {e.numeroFormulario});
    while (lector.Siguiente()) {
        // Values stay QVariant so that nulls and types reach the field writers, which write a null
        // as zeros.
        FilaDeclaracion& f = filas.emplace_back();
        f.ibrutos = lector.Campo(0);
        f.cuit = lector.Campo(1);
        f.comprobante = lector.Campo(2);
        f.fecha = lector.Campo(3);
        f.importe = lector.Campo(4);
        f.alicuota = lector.Campo(5);
        f.baseImponible = lector.Campo(6);
        f.contribuyente = lector.Campo(7).toString();
    }
    if (!lector.Error().isEmpty()) {
        // A failure drops any rows already read, so a caller never builds a file from part of the
        // declaration.
        filas.clear();
        if (error) *error = lector.Error();
        return false;
    }
    return true;
}

Contenido Armar(const std::vector<FilaDeclaracion>& filas, const std::function<Registro(const FilaDeclaracion&)>& f,
                const Registro& cabecera, bool conCabecera)
{
    Contenido c;
    if (conCabecera) {
        // A refused header stops the work before any row is built.
        if (!cabecera.Bien()) return {{}, cabecera.error};
        c.lineas << cabecera.linea;
    }
    for (const FilaDeclaracion& fila : filas) {
        FinPedido::Atender(); // a large agent's file is one long step
        const Registro r = f(fila);
        // The first refused row ends the build with only its message and no lines, so nothing
        // partial is written.
        if (!r.Bien()) return {{}, r.error};
        c.lineas << r.linea;
    }
    return c;
}
} // namespace

bool FilasIB16(const EntradaDeclaracion& e, std::vector<FilaDeclaracion>& filas, QString* error)
{
    return Filas(e, true, filas, error);
}

bool FilasAP02(const EntradaDeclaracion& e, std::vector<FilaDeclaracion>& filas, QString* error)
{
    return Filas(e, false, filas, error);
}

Contenido ContenidoIB16(const EntradaDeclaracion& e, const std::vector<FilaDeclaracion>& filas)
{
    return Armar(
        filas, [&e](const FilaDeclaracion& f) { return DetalleIB16(e.numAgente, e.numeroFormulario, f); },
        CabeceraIB16(e.numAgente, e.numeroFormulario, e.importeTotal), true);
}

Contenido ContenidoAP02(const EntradaDeclaracion& e, const std::vector<FilaDeclaracion>& filas)
{
    // AP02 has no header: an empty Registro is passed, and it is ignored because conCabecera is
    // false.
    return Armar(
        filas, [&e](const FilaDeclaracion& f) { return RegistroAP02(e.numAgente, e.numeroFormulario, f); }, {}, false);
}

QString NombreIB16(const QString& numero) { return Presentacion::NombreArchivo(QStringLiteral("IB16_"), numero); }
QString NombreAP02(const QString& numero) { return Presentacion::NombreArchivo(QStringLiteral("AP02_"), numero); }

namespace {
// Status strip and hourglass while a writer runs; both go on every way out.
class Aviso {
public:
    // The cast leaves v_ null when the widget is null or not a Ventana; the cursor still changes.
    explicit Aviso(QWidget* w) : v_(qobject_cast<Ventana*>(w))
    {
        if (v_) {
            v_->MostrarMensaje(QStringLiteral("Generando Disquette..."), 0);
            // Repainted at once so the message shows before the long step starts.
            v_->repaint();
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Aviso()
    {
        QApplication::restoreOverrideCursor();
        if (v_) v_->OcultarMensaje();
    }

private:
    Ventana* v_;
};

bool Generar(const EntradaDeclaracion& e, QWidget* ventana, bool ib16)
{
    const QString nombre = ib16 ? NombreIB16(e.numeroFormulario) : NombreAP02(e.numeroFormulario);
    // Tells the reason and returns false, leaving any existing file as it is.
    auto avisar = [&](const QString& razon) {
        Dlg::MsgBox(QStringLiteral("No se generó el archivo ") + nombre + QStringLiteral("...") + CrLf + CrLf + razon,
                    Dlg::vbOKOnly | Dlg::vbCritical, QString(), ventana);
        return false;
    };
    auto fallo = [&](const QString& razon) {
        // Whatever an earlier print left under this number is no longer this declaration.
        QFile::remove(MiModulo::CarpetaArchivos() + nombre);
        return avisar(razon);
    };
    bool escrito = false;
    {
        Aviso aviso(ventana);
        std::vector<FilaDeclaracion> filas;
        QString error;
        if (!(ib16 ? FilasIB16(e, filas, &error) : FilasAP02(e, filas, &error)))
            return fallo(QStringLiteral("Error al acceder a la base de datos...") + CrLf + error);
        const Contenido c = ib16 ? ContenidoIB16(e, filas) : ContenidoAP02(e, filas);
        if (!c.error.isEmpty()) return fallo(c.error);
        // A file that could not be written leaves the earlier one as it was, and the message says why.
        escrito = MiModulo::EscribeArchivoPresentacion(nombre, c.lineas, e.numeroFormulario, &error);
        // A write failure goes to avisar, not fallo, so the earlier file stays as it was.
        if (!escrito) return avisar(error);
    }
    // Reached only after a successful write, since each failure returned above.
    MiModulo::CopiaDisquete(nombre);
    return escrito;
}
} // namespace

bool GeneraDisqueteIB16(const EntradaDeclaracion& e, QWidget* ventana) { return Generar(e, ventana, true); }

bool GeneraDisqueteAP02(const EntradaDeclaracion& e, QWidget* ventana)
{
    // Only the emptiness of the period texts is checked; the rows themselves are chosen by
    // taxpayer and declaration number, not by period.
    if (e.periodoDesde.isEmpty() || e.periodoHasta.isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Debe tener ingresado el período que desea informar..."), Dlg::vbOKOnly, QString(),
                    ventana);
        return false;
    }
    return Generar(e, ventana, false);
}

} // namespace DeclaracionArchivos
