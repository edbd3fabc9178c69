/*
 * Gives the registration window's field events their rules, finding each control by its base name
 * and index. The whole-number boxes are sorted into kinds through index lists built from the
 * IndicesCP01 tables. That kind sets a box's width, its key filter and the text it keeps on
 * leaving. On leaving a store-number box, its number is checked first against the other
 * store-number boxes and then against the database. The combo boxes remember, in a dynamic
 * property, what the user typed since entering, so that Combo1_Validate can tell typed text from
 * text the code set.
 */
#include "registration/CamposCP01.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/Ventana.h"
#include "registration/IndicesCP01.h"
#include "shell/MiModulo.h"
#include "shell/TextoTelefono.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace CamposCP01 {

namespace {
// The kinds of the whole-number boxes, read from the window's one index table.
template <typename F>
QList<int> deComercios(F campo)
{
    // One value per table entry, in table order, so list positions follow the order of the stores.
    QList<int> r;
    for (const IndicesCP01::Comercio& c : IndicesCP01::kComercios) r << campo(c);
    return r;
}
template <typename F>
QList<int> deResponsables(F campo)
{
    QList<int> r;
    for (const IndicesCP01::Responsable& x : IndicesCP01::kResponsables) r << campo(x);
    return r;
}
using IndicesCP01::kFiscal;
// Each list puts the fiscal address's box first, then one box per store; the number and floor
// lists also add one per responsible person.
const QList<int> kCodArea =
    QList<int>{kFiscal.teCaract} + deComercios([](const IndicesCP01::Comercio& c) { return c.teCaract; });
const QList<int> kTelefono =
    QList<int>{kFiscal.telefono} + deComercios([](const IndicesCP01::Comercio& c) { return c.telefono; });
const QList<int> kCodPostal =
    QList<int>{kFiscal.codPostal} + deComercios([](const IndicesCP01::Comercio& c) { return c.codPostal; });
const QList<int> kNumComercio = deComercios([](const IndicesCP01::Comercio& c) { return c.comerNum; });
const QList<int> kNumero = QList<int>{kFiscal.domNumero} +
    deComercios([](const IndicesCP01::Comercio& c) { return c.domicNumero; }) +
    deResponsables([](const IndicesCP01::Responsable& x) { return x.domNumero; });
const QList<int> kPiso = QList<int>{kFiscal.piso} + deComercios([](const IndicesCP01::Comercio& c) { return c.piso; }) +
    deResponsables([](const IndicesCP01::Responsable& x) { return x.piso; });
const QList<int> kDocumento = QList<int>{IndicesCP01::kDocumentoPersona} +
    deResponsables([](const IndicesCP01::Responsable& x) { return x.numDoc; });

QLineEdit* entero(QWidget* v, int i) { return Ctl<QLineEdit>(v, QStringLiteral("Entero"), i); }

QString textoEtiqueta(QWidget* v, const char* nombre)
{
    auto* l = Ctl<QLabel>(v, QString::fromLatin1(nombre));
    return l ? l->text() : QString();
}

void irAPagina(QWidget* v, const char* tab, int p)
{
    if (auto* t = Ctl<QTabWidget>(v, QString::fromLatin1(tab))) t->setCurrentIndex(p);
}

// The focus back into a control once the move that left it is over.
void devolverFoco(QWidget* control)
{
    if (!control) return;
    control->setFocus();
    QTimer::singleShot(0, control, [control] { control->setFocus(); });
}
} // namespace

// ---- Whole-number boxes ----------------------------------------------------------

TipoEntero TipoDeEntero(int i)
{
    // The lists are tried in this order, so an index found in two lists takes the earlier kind;
    // the fixed indexes 1, 2 and 3 are reached only when no list holds them.
    if (kCodArea.contains(i)) return TipoEntero::CodArea;
    if (kTelefono.contains(i)) return TipoEntero::Telefono;
    if (kCodPostal.contains(i)) return TipoEntero::CodPostal;
    if (kNumComercio.contains(i)) return TipoEntero::NumComercio;
    if (kNumero.contains(i)) return TipoEntero::Numero;
    if (kPiso.contains(i)) return TipoEntero::Piso;
    if (kDocumento.contains(i)) return TipoEntero::Documento;
    if (i == 1) return TipoEntero::RegPubNumero;
    if (i == 2) return TipoEntero::RegPubAnio;
    if (i == 3) return TipoEntero::Duracion;
    return TipoEntero::Ninguno;
}

int AnchoEntero(int i)
{
    // Example: a store-number box is NumComercio and takes 3 characters; an index of no kind gives
    // 0, and PrepararCampos then sets no width.
    switch (TipoDeEntero(i)) {
    case TipoEntero::CodArea:
        return 6;
    case TipoEntero::Telefono:
        return 14;
    case TipoEntero::CodPostal:
        return 5;
    case TipoEntero::NumComercio:
        return 3;
    case TipoEntero::Numero:
        return 6;
    case TipoEntero::Piso:
        return 2;
    case TipoEntero::Documento:
        return 10;
    case TipoEntero::RegPubNumero:
        return 6;
    case TipoEntero::RegPubAnio:
        return 4;
    case TipoEntero::Duracion:
        return 2;
    case TipoEntero::Ninguno:
        break;
    }
    return 0;
}

bool EsNumeroComercio(int i) { return kNumComercio.contains(i); }
// The position in kNumComercio, so the table order is the page order; -1 for an index that is not
// a store-number box.
int PaginaComercio(int i) { return int(kNumComercio.indexOf(i)); }

QString NumeroPropuesto(int i, const QString& texto)
{
    // A box that already holds text keeps it.
    if (!texto.isEmpty()) return QString();
    // Businesses 1 to 3 propose their own number; the store opening none.
    for (int n = 0; n < 3; ++n)
        if (i == IndicesCP01::kComercios[n].comerNum) return QString::number(n + 1);
    return QString();
}

int FiltrarTecla(QWidget* caja, int i, int tecla)
{
    switch (TipoDeEntero(i)) {
    case TipoEntero::Telefono:
        // Telephones take the numeric filter and postal codes take every key; every other kind
        // goes through the whole-number filter.
        return MiModulo::FiltroNumerico(tecla);
    case TipoEntero::CodPostal:
        return tecla;
    default:
        return MiModulo::Util().TeclaEntero(caja, tecla);
    }
}

QString OrdenarTelefono(const QString& texto) { return MiModulo::OrdenarTelefono(texto); }

QString TextoAlSalir(int i, const QString& texto, const QDate& hoy)
{
    const TipoEntero tipo = TipoDeEntero(i);
    // A postal code is kept exactly as typed.
    if (tipo == TipoEntero::CodPostal) return texto;
    QString t = texto;
    bool ok = false;
    const double v = VB::CDbl(texto, &ok);
    if (ok) {
        // An area code that reads as a number keeps its text, so a leading zero, as in "011",
        // stays; the other kinds are rewritten from the number.
        if (tipo != TipoEntero::CodArea) t = VB::CStr(v);
    } else {
        // Text that is not a number is tidied for a telephone and emptied for every other kind.
        t = tipo == TipoEntero::Telefono ? OrdenarTelefono(texto) : QString();
    }
    if (tipo == TipoEntero::RegPubAnio && !t.isEmpty()) {
        const double anio = VB::CDbl(t);
        // Two-digit years are 1900s (85 becomes 1985); 100 to 1899 is emptied; a year after
        // today's becomes today's year.
        if (anio < 100)
            t = VB::CStr(anio + 1900);
        else if (anio < 1900)
            t.clear();
        else if (anio > hoy.year())
            t = QString::number(hoy.year());
    }
    return t;
}

std::optional<bool> NumeroComercioTomado(AccesoDatos& datos, const QString& numero, qlonglong cmdId, qlonglong comId)
{
    QString excluir;
    // comId below 0 counts every store of the taxpayer; 0 leaves out only the row with key 0.
    if (comId >= 0) {
        excluir = QStringLiteral("   AND Com_ID <> ") + QString::number(comId);
        if (comId > 0) {
            // The same store taken over into other filings keeps its number: its lineage is left out.
            qlonglong linaje = comId;
            Recordset l;
            // AbrirConsulta reports success with 1; anything else means the lookup failed.
            if (datos.AbrirConsulta(QStringLiteral("Select Com_Com_ID from Form_Cp01_Comercios Where Com_ID = ") +
                                        QString::number(comId),
                                    l) != 1)
                return std::nullopt;
            if (!l.Eof() && !l.Texto(QStringLiteral("Com_Com_ID")).isEmpty())
                linaje = l.Campo(QStringLiteral("Com_Com_ID")).toLongLong();
            // Example: store 57 taken over from 40 leaves out 57, 40 and every row whose
            // Com_Com_ID is 40. The Is Null test is needed because a comparison with a null key is
            // never true in SQL, which would drop every store without a lineage from the count.
            excluir += QStringLiteral("   AND Com_ID <> ") + QString::number(linaje) +
                QStringLiteral("   AND (Com_Com_ID Is Null OR Com_Com_ID <> ") + QString::number(linaje) +
                QStringLiteral(") ");
        }
    }
    // Counts the stores of every filing of taxpayer cmdId that carry the number.
    const QString sql = QStringLiteral("Select count(*) as Cant ") +
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ") +
        QStringLiteral("   ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_Cp01_Comercios ") +
        QStringLiteral("      ON Form_Cp01.CP01_ID = Form_Cp01_Comercios.Cp01_ID ") +
        QStringLiteral(" Where Com_Activ_ComerNum = ") + SqlTexto(numero) + QStringLiteral("   AND CMD.CMD_ID = ") +
        QString::number(cmdId) + excluir;
    Recordset rs;
    // A count that cannot be made is not "free": the caller refuses the number.
    if (datos.AbrirConsulta(sql, rs) != 1) return std::nullopt;
    // An empty result or a count of 0 means the number is free.
    const bool tomado = !rs.Eof() && VB::Val(rs.Texto(QStringLiteral("Cant"))) != 0;
    rs.Close();
    return tomado;
}

void Entero_GotFocus(QWidget* v, int i)
{
    QLineEdit* caja = entero(v, i);
    if (!caja) return;
    const QString propuesto = NumeroPropuesto(i, caja->text());
    if (propuesto.isEmpty()) return;
    caja->setText(propuesto);
    // Selected, as a box entered by Tab shows its text: what the user types
    // replaces the proposal instead of being added after it.
    caja->selectAll();
}

void Entero_KeyPress(QWidget* v, int i, int& tecla) { tecla = FiltrarTecla(entero(v, i), i, tecla); }

void Entero_Validate(QWidget* v, int i)
{
    if (QLineEdit* caja = entero(v, i)) {
        const QString t = TextoAlSalir(i, caja->text(), Entorno::Hoy());
        // Written only when it differs, so an unchanged box is left alone.
        if (t != caja->text()) caja->setText(t);
    }
}

bool Entero_LostFocus(QWidget* v, int i)
{
    QLineEdit* caja = entero(v, i);
    // Only store-number boxes are checked, and an empty one passes.
    if (!caja || !EsNumeroComercio(i)) return true;
    const QString numero = caja->text().trimmed();
    if (numero.isEmpty()) return true;
    // The trimmed number is written back, so the checks below and the box agree.
    caja->setText(numero);
    bool tomado = false;
    // The other store-number boxes on screen are compared first, ignoring capitals; the database
    // is asked only when none of them holds the number.
    for (int otro : kNumComercio) {
        if (otro == i) continue;
        if (QLineEdit* o = entero(v, otro); o && o->text().trimmed().compare(numero, Qt::CaseInsensitive) == 0)
            tomado = true;
    }
    if (!tomado) {
        // An empty Cmd_ID caption reads as 0.
        const qlonglong cmdId = qlonglong(VB::Val(textoEtiqueta(v, "Cmd_ID")));
        // Only box 13, the store opening on screen, leaves its own store out; the boxes of
        // businesses 1 to 3 pass -1 and count every store.
        const qlonglong comId = i == 13 ? qlonglong(VB::Val(textoEtiqueta(v, "Com_ID"))) : -1;
        const std::optional<bool> hay = NumeroComercioTomado(MiModulo::Datos(), numero, cmdId, comId);
        if (!hay) {
            // The number stays as typed; the box is not left until it can be checked.
            Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + QStringLiteral("\r\n") +
                            MiModulo::Datos().UltimoError(),
                        Dlg::vbOKOnly, QString(), v);
            devolverFoco(caja);
            return false;
        }
        tomado = *hay;
    }
    if (!tomado) return true;
    Dlg::MsgBox(QStringLiteral("Este número de comercio ya existe..."), Dlg::vbOKOnly, QString(), v);
    caja->clear();
    // Shows the page that holds the refused box before the focus returns to it.
    irAPagina(v, "vsIndexTab1", 3);
    irAPagina(v, "vsIndexTab3", PaginaComercio(i));
    devolverFoco(caja);
    return false;
}

// ---- Identity and date boxes ----------------------------------------------------

void Contribuyente_Change(QWidget* v, int i)
{
    auto* esta = Ctl<QLineEdit>(v, QStringLiteral("Contribuyente"), i);
    auto* otra = Ctl<QLineEdit>(v, QStringLiteral("Contribuyente"), i == 0 ? 1 : 0);
    // The comparison ends the mirroring: when the copy's own change comes back here, both texts
    // are already equal.
    if (esta && otra && otra->text() != esta->text()) otra->setText(esta->text());
}

namespace {
void mascara(QWidget* v, const char* nombre, int i, const QString& m)
{
    if (auto* caja = Ctl<MaskEdBox>(v, QString::fromLatin1(nombre), i)) caja->SetMask(m);
}
} // namespace

// The mask is on only while the box has the focus; LostFocus removes it with an empty mask.
void CUIT_GotFocus(QWidget* v, int i) { mascara(v, "CUIT", i, MiModulo::kMascaraCUIT); }
// A number whose check digit fails is told and kept as typed (MiModulo).
bool CUIT_Validate(QWidget* v, int i)
{
    return MiModulo::CUITValidado(v, Ctl<MaskEdBox>(v, QStringLiteral("CUIT"), i));
}
void CUIT_LostFocus(QWidget* v, int i) { mascara(v, "CUIT", i, QString()); }

void IngBrut_GotFocus(QWidget* v, int i) { mascara(v, "IngBrut", i, MiModulo::kMascaraIngBrutos); }
bool IngBrut_Validate(QWidget* v, int i)
{
    return MiModulo::IngBrutosValidado(v, Ctl<MaskEdBox>(v, QStringLiteral("IngBrut"), i));
}
void IngBrut_LostFocus(QWidget* v, int i) { mascara(v, "IngBrut", i, QString()); }

int Fecha_KeyPress(QWidget* caja, int tecla) { return MiModulo::Util().TeclaFecha(caja, tecla); }
bool Fecha_Validate(QWidget* caja) { return !MiModulo::Util().ValidarFecha(caja); }

void Fantasia_Validate(QWidget* v, int i)
{
    if (auto* caja = Ctl<QLineEdit>(v, QStringLiteral("Fantasia"), i)) {
        const QString t = caja->text().trimmed();
        if (t != caja->text()) caja->setText(t);
    }
}

void PrepararCampos(QWidget* v)
{
    for (QLineEdit* caja : v->findChildren<QLineEdit*>()) {
        const QString base = NombreBase(caja);
        const int i = IndiceControl(caja);
        if (base == QLatin1String("Entero") && AnchoEntero(i) > 0)
            FijarAnchoTecleo(caja, AnchoEntero(i));
        else if (base == QLatin1String("Fecha"))
            FijarAnchoTecleo(caja, 10);
        else if (base == QLatin1String("DiaMes"))
            FijarAnchoTecleo(caja, 5);
        else if (base == QLatin1String("Fantasia"))
            FijarAnchoTecleo(caja, 30);
        else if (base == QLatin1String("Contribuyente"))
            FijarAnchoTecleo(caja, 80);
    }
    // Fecha 100 is shown but cannot be typed into.
    if (auto* pres = Ctl<QLineEdit>(v, QStringLiteral("Fecha"), 100)) pres->setReadOnly(true);
}

// ---- Combo boxes --------------------------------------------------------------------

namespace {
QComboBox* combo(QWidget* v, int i) { return Ctl<QComboBox>(v, QStringLiteral("Combo1"), i); }
// Combo boxes 0 and 3 hold the person kind.
bool esPersona(int i) { return i == 0 || i == 3; }
// Dynamic property holding what the user typed since entering the box.
const char* const kTecleado = "TextoTecleado";

// The match of the combo box's text; for the person kind, a text that matches
// neither kind falls back to the kind in force.
void ajustar(QComboBox* c, int i, const EnlacesCombos& enlaces)
{
    QString texto;
    // A choice made, or an empty box, needs nothing more.
    switch (Ventana::CoincidirCombo(c, texto)) {
    case Ventana::Coincidencia::Elegida:
    case Ventana::Coincidencia::Vacia:
        return;
    case Ventana::Coincidencia::NoPatron:
        // Here a text the matcher cannot read is no match.
        c->setCurrentIndex(-1);
        break;
    case Ventana::Coincidencia::Ninguna:
        break;
    }
    // Box 1 is free text: it takes the text the matcher returned and is adjusted, not emptied.
    if (i == 1) {
        c->setEditText(texto);
        MiModulo::Util().AjustarCombo(c);
        return;
    }
    // A text with no match is removed. A person-kind box falls back to the kind in force,
    // selecting its item with capitals ignored and showing it even when no item matches.
    c->setEditText(QString());
    if (esPersona(i) && enlaces.personas) {
        const QString p = enlaces.personas();
        const int n = c->findText(p, Qt::MatchFixedString);
        if (n >= 0) c->setCurrentIndex(n);
        c->setEditText(p);
    }
}
} // namespace

void PrepararCombos(QWidget* v)
{
    if (QComboBox* n = combo(v, 1)) FijarTextoLibre(n, true);
    for (int i : {0, 3}) {
        QComboBox* c = combo(v, i);
        if (!c || !c->lineEdit()) continue;
        // textEdited fires only on user edits, never on setEditText, so the property holds typed
        // text alone.
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c,
                         [c](const QString& t) { c->setProperty(kTecleado, t); });
    }
}

void Combo1_GotFocus(QWidget* v, int i)
{
    QComboBox* c = combo(v, i);
    if (!c) return;
    // Cleared on entry, so text left from an earlier visit does not count as typed.
    c->setProperty(kTecleado, QString());
    QString propuesto;
    if (i == 1 && c->currentText().isEmpty())
        propuesto = QStringLiteral("Argentina");
    else if (i >= 301 && i <= 308 && c->currentText().isEmpty())
        propuesto = QStringLiteral("VALDORA");
    if (propuesto.isEmpty()) return;
    c->setEditText(propuesto);
    // Selected, as a box entered by Tab shows its text: what the user types
    // replaces the proposal instead of being added after it.
    if (QLineEdit* e = c->lineEdit()) e->selectAll();
}

bool Combo1_KeyPress(QWidget* v, int i, int& tecla, const EnlacesCombos& enlaces)
{
    QComboBox* c = combo(v, i);
    if (!c || !esPersona(i) || tecla != 13) return false;
    if (QLineEdit* e = c->lineEdit()) e->del();
    // The box takes MiModulo::ValorAuxiliar, which is marked as typed so the validation below
    // handles it as user input.
    c->setEditText(MiModulo::ValorAuxiliar.toString());
    c->setProperty(kTecleado, c->currentText());
    Combo1_Validate(v, i, enlaces);
    // A key of 0 is swallowed, so Enter goes no further.
    tecla = 0;
    return true;
}

void Combo1_Validate(QWidget* v, int i, const EnlacesCombos& enlaces)
{
    QComboBox* c = combo(v, i);
    if (!c) return;
    // Read before ajustar, which may change the text.
    const bool tecleado = !c->property(kTecleado).toString().trimmed().isEmpty();
    ajustar(c, i, enlaces);
    // The base window's own match may already have emptied a text that matched neither kind.
    if (esPersona(i) && tecleado && c->currentText().isEmpty() && enlaces.personas) {
        const QString p = enlaces.personas();
        const int n = c->findText(p, Qt::MatchFixedString);
        if (n >= 0) c->setCurrentIndex(n);
        c->setEditText(p);
    }
    // Reset so a later validation without typing does not fall back again.
    c->setProperty(kTecleado, QString());
}

bool Combo1_LostFocus(QWidget* v, int i)
{
    QComboBox* c = combo(v, i);
    if (!c) return true;
    // A person-kind box may not be left empty: the first page is shown with the message and the
    // focus returns.
    if (esPersona(i) && c->currentText().isEmpty()) {
        irAPagina(v, "vsIndexTab1", 0);
        Dlg::MsgBox(QStringLiteral("Seleccione una opción de la lista..."), Dlg::vbOKOnly, QString(), v);
        devolverFoco(c);
        return false;
    }
    // Boxes 304 and 306 accept only "VALDORA" once they hold anything; the text is set even when
    // no item carries it.
    if ((i == 304 || i == 306) && !c->currentText().isEmpty() && c->currentText() != QLatin1String("VALDORA")) {
        const int n = c->findText(QStringLiteral("VALDORA"));
        if (n >= 0) c->setCurrentIndex(n);
        c->setEditText(QStringLiteral("VALDORA"));
    }
    return true;
}

void Combo1_Click(QWidget* v, int i, const EnlacesCombos& enlaces)
{
    QComboBox* c = combo(v, i);
    if (!c) return;
    if (esPersona(i)) {
        c->hidePopup();
        // The kind chosen goes to the window's label. When it is "JURIDICAS" and the firm caption
        // is empty, the firm becomes "Individual".
        if (enlaces.ponerPersonas) enlaces.ponerPersonas(c->currentText());
        if (c->currentText().compare(QStringLiteral("JURIDICAS"), Qt::CaseInsensitive) == 0 && enlaces.firma &&
            enlaces.ponerFirma && enlaces.firma().isEmpty())
            enlaces.ponerFirma(QStringLiteral("Individual"));
    } else if (i >= 100 && i <= 105) {
        // Boxes 100 to 105 show the description of their chosen item as a tooltip, and none when
        // the list has no entry for it.
        const int k = c->currentIndex();
        c->setToolTip(k >= 0 && k < enlaces.descripcionesTipoDoc.size() ? enlaces.descripcionesTipoDoc.at(k)
                                                                        : QString());
    }
}

} // namespace CamposCP01
