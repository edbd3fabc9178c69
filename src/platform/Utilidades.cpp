// The value operations of the interface utilities: regional settings, key
// filters, the date check and the small text operations. The window
// operations are in UtilidadesVentanas.cpp.
#include "platform/Utilidades.h"

#include "platform/AnchoTecleo.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/LecturaValores.h"
#include "platform/Regional.h"
#include "platform/VB.h"

#include <QLineEdit>
#include <QMetaProperty>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace {

QChar Primero(const QString& s, QChar porDefecto) { return s.isEmpty() ? porDefecto : s.at(0); }

bool EsDigito(int tecla) { return tecla >= '0' && tecla <= '9'; }

// Control keys (Backspace, Tab, Enter, Escape, the clipboard shortcuts) always pass.
bool EsControl(int tecla) { return tecla >= 0 && tecla < 32; }

// The control's text and the part of it the typed key replaces.
struct Edicion {
    QString texto; // what stays after the selection is replaced
    int cursor = -1; // where the key goes; -1 unknown
};

// Top of a stack of live TecleoEnBloque objects linked through previo_: the constructor pushes,
// the destructor pops.
const TecleoEnBloque* enBloque = nullptr;

// A paste in progress takes precedence over the widget: while a TecleoEnBloque holds this control,
// the filters judge each pasted character against the text built so far, not against what the box
// shows.
Edicion LeerEdicion(QWidget* control)
{
    Edicion e;
    if (const TecleoEnBloque* b = TecleoEnBloque::De(control)) {
        e.texto = b->Texto();
        e.cursor = b->Cursor();
        return e;
    }
    // A control that is neither in a paste nor a line edit gives empty text and cursor -1, which
    // every filter reads as no context and lets the key past its position checks.
    auto* le = qobject_cast<QLineEdit*>(control);
    if (!le) return e;
    e.texto = le->text();
    e.cursor = le->cursorPosition();
    // The selection goes first because the typed key replaces it: with "12,50" and ",50" selected
    // the filters see "12" and cursor 2, so a decimal symbol is accepted again.
    if (le->hasSelectedText()) {
        const int ini = le->selectionStart();
        e.texto.remove(ini, le->selectedText().size());
        e.cursor = ini;
    }
    return e;
}

// A digit an amount box with a capacity of its own (FijarEnterosImporte) still
// takes: past its whole digits it takes no further key, typed or pasted.
bool CabeDigito(QWidget* control, const Edicion& e, int tecla)
{
    // Zero or less means the box has no whole-digit capacity of its own.
    const int enteros = EnterosImporte(control);
    // With no capacity or no known cursor, every digit is accepted.
    if (enteros <= 0 || e.cursor < 0) return true;
    QString t = e.texto;
    // The digit is inserted where the cursor stands and the whole resulting text is read as the
    // field reads it; only an Excede state refuses the key.
    t.insert(e.cursor, QChar(char16_t(tecla)));
    return LecturaValores::LeerTecleado(t, {enteros}).estado != LecturaValores::Tecleado::Excede;
}

QString TextoDe(QWidget* control)
{
    if (!control) return QString();
    // The widget's user property comes first, so any editor type is read the same way; then a line
    // edit's text, then a "text" property.
    const QMetaProperty usuario = control->metaObject()->userProperty();
    if (usuario.isValid()) return usuario.read(control).toString();
    if (auto* le = qobject_cast<QLineEdit*>(control)) return le->text();
    return control->property("text").toString();
}

void PonerTexto(QWidget* control, const QString& texto)
{
    const QMetaProperty usuario = control->metaObject()->userProperty();
    if (usuario.isValid() && usuario.isWritable()) {
        usuario.write(control, texto);
        return;
    }
    if (auto* le = qobject_cast<QLineEdit*>(control)) {
        le->setText(texto);
        return;
    }
    // On a widget with no "text" property, Qt's setProperty stores a dynamic property.
    control->setProperty("text", texto);
}

// A day-and-month box: Tag "DiaMes", or a box five characters wide.
bool EsDiaMes(QWidget* control)
{
    if (!control) return false;
    // The Tag is compared without regard to case.
    if (control->property("Tag").toString().compare(QLatin1String("DiaMes"), Qt::CaseInsensitive) == 0) return true;
    auto* le = qobject_cast<QLineEdit*>(control);
    // Five characters is the width of a day, a separator and a month.
    return le && (le->property("AnchoTecleo").toInt() == 5 || le->maxLength() == 5);
}

// Reads a typed date: day, month and year parted by any non-digit, or run
// together as ddmmyy / ddmmyyyy. With `conAnio` false only day and month.
// The order follows the short date form.
QDate LeerFechaTecleada(const QString& texto, bool conAnio, const QDate& hoy)
{
    // Runs of digits become parts and any other character ends a run. Empty runs are dropped, so
    // "15 / 04//2003" gives 15, 04 and 2003.
    QStringList partes;
    QString actual;
    for (QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            actual += c;
        } else {
            if (!actual.isEmpty()) partes << actual;
            actual.clear();
        }
    }
    if (!actual.isEmpty()) partes << actual;
    // A lone run of 4, or of 6 or 8 with a year, is cut two, two and the rest: "150403" gives 15,
    // 04, 03. Without a year, six digits stay one part and are refused below.
    if (partes.size() == 1) {
        const QString d = partes.at(0);
        if (d.size() == 4 || (conAnio && (d.size() == 6 || d.size() == 8)))
            partes = QStringList{d.left(2), d.mid(2, 2)} + (d.size() > 4 ? QStringList{d.mid(4)} : QStringList{});
    }
    if (partes.size() < 2 || partes.size() > (conAnio ? 3 : 2)) return {};
    // Day and month take at most two digits, the year at most four.
    for (int i = 0; i < partes.size(); ++i)
        if (partes.at(i).size() > (i == 2 ? 4 : 2)) return {};

    // Day before month unless the short date form puts the month first.
    const QString pic = Regional::Actual().fechaCorta;
    // Month first only when both letters are found and M comes before d, so "MM/dd/yyyy" swaps the
    // parts; a pattern lacking either keeps the day first.
    int id = pic.indexOf(QLatin1Char('d'));
    int im = pic.indexOf(QLatin1Char('M'));
    if (im < 0) im = pic.indexOf(QLatin1Char('m'));
    const bool mesPrimero = id >= 0 && im >= 0 && im < id;
    const int dia = partes.at(mesPrimero ? 1 : 0).toInt();
    const int mes = partes.at(mesPrimero ? 0 : 1).toInt();
    // A full date typed without a year takes the year of `hoy`.
    int anio = hoy.year();
    if (!conAnio)
        anio = 2000; // any leap year: 29/02 is a valid day and month
    else if (partes.size() == 3)
        anio = VB::AnioCompleto(partes.at(2).toInt(), int(partes.at(2).size()));
    // QDate itself accepts years below 100, so they are refused here after expansion.
    if (conAnio && (anio < 100 || anio > 9999)) return {};
    // An impossible day such as 31/04 gives an invalid QDate, which callers check with isValid.
    return QDate(anio, mes, dia);
}

// ---- amounts in words ----------------------------------------------------------

const char* const kUnidades[30] = {
    "",           "UNO",        "DOS",        "TRES",         "CUATRO",      "CINCO",      "SEIS",
    "SIETE",      "OCHO",       "NUEVE",      "DIEZ",         "ONCE",        "DOCE",       "TRECE",
    "CATORCE",    "QUINCE",     "DIECISÉIS",  "DIECISIETE",   "DIECIOCHO",   "DIECINUEVE", "VEINTE",
    "VEINTIUNO",  "VEINTIDÓS",  "VEINTITRÉS", "VEINTICUATRO", "VEINTICINCO", "VEINTISÉIS", "VEINTISIETE",
    "VEINTIOCHO", "VEINTINUEVE"};
// Entries 0 to 2 are empty because 0..29 come whole from kUnidades.
const char* const kDecenas[10] = {"",          "",        "",        "TREINTA", "CUARENTA",
                                  "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
const char* const kCentenas[10] = {"",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
                                   "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// 0..999 in words; `apocope` writes "UN"/"VEINTIÚN" before a noun (MIL, MILLONES).
QString Centenas(int n, bool apocope)
{
    QStringList p;
    // Exactly 100 is CIEN; 101..199 use CIENTO from kCentenas.
    if (n == 100) return QStringLiteral("CIEN");
    if (n >= 100) p << QString::fromUtf8(kCentenas[n / 100]);
    const int r = n % 100;
    QString resto;
    // Below 30 one word; above, tens plus " Y " and the unit: 45 gives "CUARENTA Y CINCO", 40 just
    // "CUARENTA".
    if (r < 30)
        resto = QString::fromUtf8(kUnidades[r]);
    else
        resto = QString::fromUtf8(kDecenas[r / 10]) +
            (r % 10 ? QStringLiteral(" Y ") + QString::fromUtf8(kUnidades[r % 10]) : QString());
    if (apocope) {
        // VEINTIUNO is tested first because it also ends in UNO but must gain an accent: 21 gives
        // "VEINTIÚN", 31 "TREINTA Y UN", 1 "UN".
        if (resto.endsWith(QLatin1String("VEINTIUNO")))
            resto = resto.left(resto.size() - 9) + QStringLiteral("VEINTIÚN");
        else if (resto.endsWith(QLatin1String("UNO")))
            resto.chop(1);
    }
    // A multiple of 100 adds no rest: 200 gives "DOSCIENTOS", and 0 gives "".
    if (!resto.isEmpty()) p << resto;
    return p.join(QLatin1Char(' '));
}

// A whole number below a million millions in words.
QString EnteroEnLetras(qint64 n)
{
    // Zero is handled here because every group would otherwise come out empty.
    if (n == 0) return QStringLiteral("CERO");
    QStringList p;
    const int milMillones = int(n / 1000000000LL);
    const int millones = int(n / 1000000 % 1000);
    const int miles = int(n / 1000 % 1000);
    const int resto = int(n % 1000);
    // Thousands of millions and millions count together as millions: 2,500,000,000 gives
    // milMillones 2, millones 500, millonesTotal 2500, read "DOS MIL QUINIENTOS MILLONES".
    const int millonesTotal = milMillones * 1000 + millones;
    if (millonesTotal) {
        // Only exactly one million is singular.
        if (millonesTotal == 1) {
            p << QStringLiteral("UN MILLÓN");
        } else {
            if (milMillones)
                p << (milMillones == 1 ? QStringLiteral("MIL") : Centenas(milMillones, true) + QStringLiteral(" MIL"));
            if (millones) p << Centenas(millones, true);
            p << QStringLiteral("MILLONES");
        }
    }
    // One thousand is "MIL", never "UN MIL"; with apocope 21000 gives "VEINTIÚN MIL".
    if (miles) p << (miles == 1 ? QStringLiteral("MIL") : Centenas(miles, true) + QStringLiteral(" MIL"));
    // The last group takes no apocope: 21 stays "VEINTIUNO".
    if (resto) p << Centenas(resto, false);
    return p.join(QLatin1Char(' '));
}

} // namespace

// Only references to the caller's text and cursor are kept, so this object must not outlive them;
// it pushes itself onto the stack.
TecleoEnBloque::TecleoEnBloque(const QWidget* caja, const QWidget* control, const QString& texto, const int& cursor)
    : caja_(caja), control_(control), texto_(texto), cursor_(cursor), previo_(enBloque)
{
    enBloque = this;
}

// Restoring previo_ needs destruction in reverse order of construction, as scoped locals give.
TecleoEnBloque::~TecleoEnBloque() { enBloque = previo_; }

const TecleoEnBloque* TecleoEnBloque::De(const QWidget* control)
{
    // The search starts from the newest paste and matches either the box or the control the
    // filters were given; a null control finds none.
    for (const TecleoEnBloque* b = enBloque; b && control; b = b->previo_)
        if (b->caja_ == control || b->control_ == control) return b;
    return nullptr;
}

// ---- regional settings -----------------------------------------------------------

QString Utilidades::SeparadorDecimal() const { return Regional::Actual().separadorDecimal; }
// Each getter reads Regional::Actual() at every call, so a change of profile shows at once.
QString Utilidades::SeparadorMiles() const { return Regional::Actual().separadorMiles; }
QString Utilidades::SeparadorFecha() const { return Regional::Actual().separadorFecha; }
QString Utilidades::GruposNumero() const { return Regional::Actual().gruposNumero; }
QString Utilidades::DecimalesNumero() const { return Regional::Actual().decimalesNumero; }
QString Utilidades::GruposMoneda() const { return Regional::Actual().gruposMoneda; }
QString Utilidades::DecimalesMoneda() const { return Regional::Actual().decimalesMoneda; }

// ---- key filters -------------------------------------------------------------------

int Utilidades::TeclaFecha(QWidget* control, int tecla) const
{
    if (EsControl(tecla) || EsDigito(tecla)) return tecla;
    const QChar sep = Primero(SeparadorFecha(), QLatin1Char('/'));
    // Any separator typed becomes the date separator.
    if (tecla == sep.unicode() || tecla == '/' || tecla == '-' || tecla == '.' || tecla == ' ') {
        const Edicion e = LeerEdicion(control);
        if (e.cursor >= 0) {
            // A day-and-month box takes one separator, a full date two: after "15/04/" a further
            // separator is swallowed.
            const int maximo = EsDiaMes(control) ? 1 : 2;
            if (e.texto.count(sep) >= maximo) return 0;
        }
        return sep.unicode();
    }
    return 0;
}

int Utilidades::TeclaEntero(QWidget*, int tecla) const
{
    // No sign and no decimal symbol are accepted.
    if (EsControl(tecla) || EsDigito(tecla)) return tecla;
    return 0;
}

int Utilidades::TeclaNumero(QWidget* control, int tecla) const
{
    if (EsControl(tecla)) return tecla;
    const QChar dec = Primero(SeparadorDecimal(), QLatin1Char(','));
    const Edicion e = LeerEdicion(control);
    if (EsDigito(tecla)) return CabeDigito(control, e, tecla) ? tecla : 0;
    if (tecla == '-') {
        // Only as the first character, once.
        if (e.cursor < 0) return tecla;
        // With the minus inside a selection it is removed from the text first, so typing it again
        // passes.
        return (e.cursor == 0 && !e.texto.contains(QLatin1Char('-'))) ? tecla : 0;
    }
    // The keypad's point is taken as the decimal symbol.
    if (tecla == dec.unicode() || tecla == '.' || tecla == ',') {
        // A second decimal symbol is swallowed; the check uses the text left after the selection
        // is removed.
        if (e.cursor >= 0 && e.texto.contains(dec)) return 0;
        return dec.unicode();
    }
    return 0;
}

int Utilidades::TeclaImporte(QWidget* control, int tecla) const
{
    const QChar dec = Primero(SeparadorDecimal(), QLatin1Char(','));
    // No minus sign is accepted for an amount.
    if (EsControl(tecla)) return tecla;
    const Edicion e = LeerEdicion(control);
    // Any number of decimals: the field's reader rounds a calculator's figure
    // to the cent, where a dropped third decimal would make it another amount.
    if (EsDigito(tecla)) return CabeDigito(control, e, tecla) ? tecla : 0;
    if (tecla == dec.unicode() || tecla == '.' || tecla == ',') {
        if (e.cursor >= 0 && e.texto.contains(dec)) return 0;
        return dec.unicode();
    }
    return 0;
}

QString Utilidades::CompletarFecha(const QString& texto, bool* rechazada)
{
    // The flag is cleared first so that every successful return leaves it false.
    if (rechazada) *rechazada = false;
    if (const QDate d = VB::CDate(texto); d.isValid()) return VB::CStr(d);
    // Empty is tested only after the regional conversion has failed.
    if (texto.isEmpty()) return texto;
    if (texto.size() >= 6 && VB::IsNumeric(texto)) {
        // A temporary Utilidades is needed because this method is static; for "150403" it builds
        // "15/04/03" with a slash separator.
        const QString sep(Primero(Utilidades().SeparadorFecha(), QLatin1Char('/')));
        const QDate d = VB::CDate(texto.left(2) + sep + texto.mid(2, 2) + sep + texto.mid(4));
        if (d.isValid()) return VB::CStr(d);
    }
    if (rechazada) *rechazada = true;
    return QString();
}

QString Utilidades::AvisoFormatoFecha() { return AvisoFormatoFecha(Entorno::Hoy()); }

QString Utilidades::AvisoFormatoFecha(const QDate& hoy)
{
    return QStringLiteral("El formato para la fecha es: ") + VB::CStr(hoy);
}

bool Utilidades::ValidarFecha(QWidget* control) const
{
    if (!control) return false;
    // True refuses the entry; an empty text empties the control and is accepted.
    const QString texto = TextoDe(control).trimmed();
    if (texto.isEmpty()) {
        PonerTexto(control, QString());
        return false;
    }
    const QString sep = SeparadorFecha().isEmpty() ? QStringLiteral("/") : SeparadorFecha();
    const QString titulo = TituloAplicacion;
    if (EsDiaMes(control)) {
        const QDate d = LeerFechaTecleada(texto, false, Entorno::Hoy());
        if (!d.isValid()) {
            Dlg::MsgBox(QStringLiteral(
                            "El día y mes ingresados no son válidos...\r\nIngrese el día y el mes con el formato dd") +
                            sep + QStringLiteral("mm."),
                        Dlg::vbExclamation, titulo);
            // On refusal the text is left as typed and the user is warned.
            return true;
        }
        // An accepted day and month is rewritten two digits each around the regional separator:
        // "5-4" becomes "05/04" with a slash.
        PonerTexto(control,
                   VB::Format(QVariant(d), QStringLiteral("dd")) + sep + VB::Format(QVariant(d), QStringLiteral("mm")));
        return false;
    }
    const QDate d = LeerFechaTecleada(texto, true, Entorno::Hoy());
    // Beyond reading as a date, it must lie within FechaMinima..FechaMaxima, by default 1900-01-01
    // to 2099-12-31.
    if (!d.isValid() || d < FechaMinima || d > FechaMaxima) {
        const QString desde = VB::Format(QVariant(FechaMinima), QStringLiteral("dd/mm/yyyy"));
        const QString hasta = VB::Format(QVariant(FechaMaxima), QStringLiteral("dd/mm/yyyy"));
        Dlg::MsgBox(QStringLiteral("La fecha ingresada no es válida...\r\nIngrese la fecha con el formato dd") + sep +
                        QStringLiteral("mm") + sep + QStringLiteral("aaaa, entre el ") + desde +
                        QStringLiteral(" y el ") + hasta + QStringLiteral("."),
                    Dlg::vbExclamation, titulo);
        return true;
    }
    PonerTexto(control, VB::Format(QVariant(d), QStringLiteral("dd/mm/yyyy")));
    return false;
}

// ---- text operations -------------------------------------------------------------------

QString Utilidades::SoloDigitos(const QString& texto) const
{
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString Utilidades::TextoAntes(const QString& texto, const QString& separador) const
{
    // An empty separator keeps the whole text; otherwise the text before its first occurrence, or
    // all of it when absent.
    if (separador.isEmpty()) return texto;
    const int p = texto.indexOf(separador);
    return p < 0 ? texto : texto.left(p);
}

QString Utilidades::TextoDespues(const QString& texto, const QString& separador) const
{
    // Unlike TextoAntes, an empty or absent separator gives "".
    if (separador.isEmpty()) return QString();
    const int p = texto.indexOf(separador);
    return p < 0 ? QString() : texto.mid(p + separador.size());
}

QString Utilidades::PrepararBusqueda(const QString& texto, const QString& comodin) const
{
    // The result is a pattern, not yet an SQL literal: callers quote it with SqlTexto.
    QString r = texto.simplified();
    // The platform's own wildcard typed by the user becomes the engine's.
    if (!comodin.isEmpty()) {
        // simplified() has already collapsed inner blanks to one, so "  juan   perez*" with "%"
        // becomes "juan%perez%".
        r.replace(QLatin1Char('*'), comodin);
        r.replace(QLatin1Char(' '), comodin);
    }
    return r;
}

QString Utilidades::NumeroEnLetras(const QString& importe) const
{
    bool ok = false;
    const double v = VB::CDbl(importe.trimmed(), &ok);
    // Amounts of a million millions or more give "", outside EnteroEnLetras' range.
    if (!ok || std::abs(v) >= 1e12) return QString();
    // Cents rounded half away from zero, as the printed amount shows them.
    const QString dosDec = VB::Format(QVariant(std::abs(v)), QStringLiteral("0.00"));
    const QString dec = SeparadorDecimal().isEmpty() ? QStringLiteral(",") : SeparadorDecimal();
    // The regional decimal symbol splits whole part and cents: 1234.567 formats to "1234,57",
    // giving entero 1234 and centavos "57".
    const int p = dosDec.lastIndexOf(dec);
    const qint64 entero = dosDec.left(p).toLongLong();
    const QString centavos = dosDec.mid(p + dec.size());
    QString r = EnteroEnLetras(entero) + QStringLiteral(" CON ") + centavos + QStringLiteral("/100");
    // MENOS appears only when the rounded amount is not zero, so -0.004 reads "CERO CON 00/100".
    if (v < 0 && (entero > 0 || centavos != u"00")) r.prepend(QStringLiteral("MENOS "));
    return r;
}

QDate Utilidades::UltimoDiaMes(const QDate& fecha) const
{
    // An invalid date gives a null date rather than a month end.
    if (!fecha.isValid()) return {};
    return QDate(fecha.year(), fecha.month(), fecha.daysInMonth());
}
