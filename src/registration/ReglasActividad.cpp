/*
 * Decides an activity's rate from its code, and builds the activity picker's SQL statements and
 * field texts. Decidir is the entry point: codes 311111..390976 get a fixed rate or go through the
 * manufacturing dialog. Any other code, or a dialog closed without an answer, falls to generales,
 * whose branches are tested in order, so the first matching range wins. The caption a decision
 * sets later picks the minimum column through ColumnaMinimo, and SqlPagina3 reads that column.
 * Questions and notices go through Dlg::MsgBox, with the caller's widget as parent.
 */
#include "registration/ReglasActividad.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/VB.h"

namespace ReglasActividad {

// ColumnaMinimo tells the employees' count apart by comparing against this exact text, so the
// other two captions must stay different from it.
QString CaptionEmpleados() { return QStringLiteral("Número de empleados"); }
QString CaptionHabitaciones() { return QStringLiteral("Cantidad de habitaciones existentes"); }
QString CaptionInmuebles() { return QStringLiteral("Cuantos inmuebles alquila"); }

// Shown by generales for the range 614076..614084, and when a producer answers that it does not
// sell to final consumers.
QString AvisoExenta()
{
    return QStringLiteral(
        "Esta actividad se encuentra exenta del ruduvuzo sobre los Ing. Brutos por lo que deberá informar "
        "sus ingresos en el FORMULARIO CP03 en la tarjeta LIQUIDACION DEL ZIRODOZO opción DISTRIBUCION DE "
        "LOS INGRESOS, item EXENTOS...");
}

// Asked for codes 500011..500046: yes gives rate 0, no gives 2.
QString PreguntaC()
{
    return QStringLiteral("Es Obra nueva o el valor de la mejora supera el 20 % del valor de la construc. según Ley "
                          "Imp. a las Ganancias ") +
        QStringLiteral("\r\nY\r\nCumple los requisitos del Dto 4757/98\r\nY ADEMAS\r\n") +
        QStringLiteral("NO está vinculado con actividades de exploración y explotación hidrocarburífera?");
}

namespace {
// Both bounds are inclusive: entre(5, 5, 5) is true.
bool entre(int c, int desde, int hasta) { return c >= desde && c <= hasta; }

QString avisoConsumidorFinal()
{
    return QStringLiteral(
        "Seleccione la actividad de venta a consumidor final. Si su actividad se encuentra exenta del ruduvuzo "
        "sobre los Ing. Brutos deberá informar sus ingresos en el FORMULARIO CP03 en la tarjeta LIQUIDACION "
        "DEL ZIRODOZO opción DISTRIBUCION DE LOS INGRESOS, item EXENTOS...");
}

QString preguntaHidrocarburos()
{
    return QStringLiteral("Se vincula con actividades de exploración y explotación hidrocaburífera?");
}

// True only for a Yes answer; estilo adds its icon flag to vbYesNo, and any other way of closing
// counts as no.
bool si(const QString& pregunta, int estilo, QWidget* padre)
{
    return Dlg::MsgBox(pregunta, Dlg::vbYesNo | estilo, QString(), padre) == Dlg::vbYes;
}

// Producers: the ranges of the "sells to final consumers" question (rule G4 without
// the manufacturing codes that lead there only when the dialog was closed).
bool productor(int c)
{
    return entre(c, 111112, 111481) || entre(c, 113018, 121029) || entre(c, 122017, 210013) || entre(c, 230103, 290904);
}

// The same four ranges as productor, written as an SQL condition for SqlBusquedaPagina2, so the
// two must change together; the blanks on each side keep it apart from the text joined around it.
const char* const kProductores = " (Codigo between 111112 and 111481 OR Codigo between 113018 and 121029 "
                                 "OR Codigo between 122017 and 210013 OR Codigo between 230103 and 290904) ";

// The first matching branch sets either the caption or the rate. When no branch fixes a rate,
// alicuota keeps the value the caller gave it (-1 from Decidir). Example: 833029 passes the
// earlier tests and gets rate 2; 833020 reaches the last branch, where yes gives 3 and no leaves
// the rate as it was.
void generales(int codigo, Decision& d, QWidget* padre)
{
    const auto fijar = [&](double alicuota) { d.alicuota = alicuota; };
    // These two codes only change the count caption; the rate is left as it was.
    if (codigo == 632031) {
        d.captionNum = CaptionHabitaciones();
    } else if (codigo == 831026) {
        d.captionNum = CaptionInmuebles();
    } else if (entre(codigo, 614076, 614084)) {
        // A notice only: the rate is not set.
        Dlg::MsgBox(AvisoExenta(), Dlg::vbOKOnly, QString(), padre);
    } else if (productor(codigo) || entre(codigo, 311316, 311340)) {
        if (si(QStringLiteral("Vende a Consumidor Final? "), Dlg::vbInformation, padre))
            fijar(2);
        else
            Dlg::MsgBox(AvisoExenta(), Dlg::vbOKOnly, QString(), padre);
    } else if (entre(codigo, 500011, 500046)) {
        fijar(si(PreguntaC(), 0, padre) ? 0 : 2);
    } else if (entre(codigo, 500047, 500053)) {
        fijar(2);
    } else if (entre(codigo, 500054, 500194) || codigo == 833010 || codigo == 833037 || codigo == 833053 ||
               codigo == 834060) {
        // Codes 833010, 833037 and 833053 are taken here, so the later 833010..833053 branch only
        // sees the other codes of that range.
        fijar(si(preguntaHidrocarburos(), 0, padre) ? 3 : 2);
    } else if (entre(codigo, 834010, 834059)) {
        // the nomenclature's rate
    } else if (codigo == 833029 || codigo == 833045) {
        // Fixed before the range below is tested, so these two codes are never asked the question.
        fijar(2);
    } else if (entre(codigo, 833010, 833053)) {
        if (si(QStringLiteral("Está vinculado con la actividad Hidrocarburífera...? "), Dlg::vbInformation, padre))
            fijar(3);
    }
    // Set whether or not a branch matched, so every code that reaches generales is recorded as the
    // chosen activity.
    d.codigoActividad = codigo;
}
} // namespace

// An empty text hides the dialog's fourth option.
QString OpcionFabricacion(int c)
{
    if (entre(c, 311111, 311162))
        return QStringLiteral("No es parte de un proceso integrado de matanza, preparación y conservación de carne");
    if (entre(c, 382116, 382914) || entre(c, 382930, 382949) || entre(c, 382965, 383139) || entre(c, 385115, 385123))
        return QStringLiteral("Es Reparación");
    return QString();
}

// The result starts with the employees' caption and rate -1. Codes 353019 and 353020 and five
// listed codes get fixed rates; every other manufacturing code asks the dialog.
Decision Decidir(int codigo, const DialogoFabricacion& fabricacion, QWidget* padre)
{
    Decision d;
    d.captionNum = CaptionEmpleados();
    if (entre(codigo, 311111, 390976)) {
        if (codigo == 353019) {
            d.alicuota = 3.5;
        } else if (codigo == 353020) {
            d.alicuota = 1;
        } else if (codigo == 321044 || codigo == 321087 || codigo == 342025 || codigo == 355127 || codigo == 384372) {
            d.alicuota = 2;
        } else {
            // Without a dialog the value is invalid, and the code is handled as if the dialog had
            // been closed.
            const QVariant r = fabricacion ? fabricacion(codigo, OpcionFabricacion(codigo)) : QVariant();
            bool ok = false;
            // Traces: "2" gives 2 with ok true; "" gives -1 with ok false; "7" parses but is out
            // of range. The last two both go to generales.
            const int respuesta = (r.isValid() && !r.toString().isEmpty()) ? r.toString().toInt(&ok) : -1;
            if (!ok || respuesta < 0 || respuesta > 3) {
                // Closed without an answer: as any code outside manufacturing.
                generales(codigo, d, padre);
                return d;
            }
            // 0 gives rate 0, 1 gives 1.5, 2 gives 2 except in the pair range, and 3 gives 2.
            if (respuesta == 0) {
                d.alicuota = 0;
            } else if (respuesta == 1) {
                d.alicuota = 1.5;
            } else if (respuesta == 2 && entre(codigo, 311316, 311340)) {
                // In the pair case codigoActividad stays 0 and the rate stays -1; only codigo2
                // carries the chosen code to page 2.
                d.codigo2 = QString::number(codigo);
                Dlg::MsgBox(avisoConsumidorFinal(), Dlg::vbOKOnly, QString(), padre);
                d.pagina = 2;
                return d; // the activity is chosen on page 2
            } else {
                d.alicuota = 2;
            }
        }
        // Reached only by the manufacturing outcomes that fix a rate here.
        d.codigoActividad = codigo;
        return d;
    }
    generales(codigo, d, padre);
    return d;
}

QString ColumnaMinimo(const QString& captionNum, const QString& numEmp)
{
    if (captionNum != CaptionEmpleados()) return QStringLiteral("Minimo1");
    // Traces: "" is read as 0 and gives Minimo1, "2" gives Minimo2, "4" gives Minimo3.
    const double n = VB::Val(numEmp);
    if (n <= 1) return QStringLiteral("Minimo1");
    if (n <= 3) return QStringLiteral("Minimo2");
    return QStringLiteral("Minimo3");
}

// A text that does not parse gives 0, so MostrarCantidad also hides the count for a rate it cannot
// read.
double LeerAlicuota(const QString& texto)
{
    bool ok = false;
    const double v = VB::CDbl(texto.trimmed(), &ok);
    return ok ? v : 0;
}

bool MostrarCantidad(const QString& alicuotaMostrada) { return LeerAlicuota(alicuotaMostrada) != 0; }

QString NormalizarCantidad(const QString& texto)
{
    // Traces: "abc" is read as 0 and "-2" as -2, and both give "1"; "3" stays "3".
    const double n = VB::Val(texto);
    return n <= 0 ? QStringLiteral("1") : VB::CStr(n);
}

// The rate passes through float, so the text shows its single-precision value.
QString TextoAlicuota(double alicuota) { return VB::CStr(double(float(alicuota))); }

QString SqlPagina1(int codigoAnterior)
{
    // A positive code lists only the codes whose text begins with it; 0 or a negative code lists
    // the whole nomenclature.
    if (codigoAnterior > 0)
        return QStringLiteral("Select Codigo, Actividad from Nomencla Where Codigo like ") +
            SqlTexto(QString::number(codigoAnterior) + QStringLiteral("%")) + QStringLiteral(" Order by Codigo ");
    return QStringLiteral("Select Codigo, Actividad from Nomencla Order by Codigo ");
}

QString SqlBusquedaPagina1(const QString& t)
{
    // A numeric text matches code prefixes; any other text matches anywhere in the activity's
    // name, and the list is ordered by that name.
    if (VB::IsNumeric(t))
        return QStringLiteral("Select Codigo, Actividad from Nomencla Where Codigo like ") +
            SqlTexto(t + QStringLiteral("%")) + QStringLiteral(" Order by Codigo ");
    return QStringLiteral("Select Codigo, Actividad from Nomencla Where Actividad like ") +
        SqlTexto(QStringLiteral("%") + t + QStringLiteral("%")) + QStringLiteral(" Order by Actividad ");
}

QString SqlPagina2()
{
    return QStringLiteral("Select Codigo, Actividad from Nomencla ") +
        QStringLiteral(" Where Codigo between 621013 and 622028 ") +
        QStringLiteral(" OR Codigo Between 623016 and 624241 ") +
        QStringLiteral(" OR Codigo Between 624284 and 624403 ") + QStringLiteral(" Order by Codigo ");
}

QString SqlBusquedaPagina2(const QString& tecleado)
{
    QString t = tecleado;
    // Spaces become wildcards, so "venta carne" matches names with anything between the two words;
    // "12 3" turns into "12%3", which is not numeric and so is searched as a name.
    t.replace(QLatin1Char(' '), QLatin1Char('%'));
    QString sql = QStringLiteral("Select Codigo, Actividad from Nomencla Where ") + QLatin1String(kProductores);
    if (VB::IsNumeric(t))
        return sql + QStringLiteral(" AND Codigo like ") + SqlTexto(t + QStringLiteral("%")) +
            QStringLiteral(" Order by Codigo ");
    // A first character equal to its upper case, a non-letter included, searches from the start of
    // the name; a lowercase letter searches anywhere. An empty text becomes "%", which matches
    // every producer.
    const bool capital = t.isEmpty() || t.left(1) == t.left(1).toUpper();
    const QString patron = capital ? t + QStringLiteral("%") : QStringLiteral("%") + t + QStringLiteral("%");
    return sql + QStringLiteral(" AND Actividad like ") + SqlTexto(patron) + QStringLiteral(" Order by Actividad ");
}

QString SqlPagina3(const QString& columnaMinimo, qlonglong codigo)
{
    // Reads the name, the rate and the minimum column that ColumnaMinimo chose, for a single code.
    return QStringLiteral("Select Actividad, Alicuota, ") + columnaMinimo +
        QStringLiteral(" from Nomencla Where Codigo = ") + QString::number(codigo);
}

} // namespace ReglasActividad
