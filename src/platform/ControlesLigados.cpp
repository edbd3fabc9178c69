// The controls bound to columns (their "DataField") and the lists filled from
// a query: members of AccesoDatos that work through its recordsets.
#include "platform/AccesoDatos.h"

#include "platform/Dialogos.h"
#include "platform/VB.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace {

// findChildren searches the whole tree below the window, not only direct children. An empty prefix
// matches every control with a DataField, and a null window gives an empty list.
QList<QWidget*> controlesLigados(QWidget* ventana, const QString& prefijo)
{
    QList<QWidget*> r;
    if (!ventana) return r;
    const auto hijos = ventana->findChildren<QWidget*>();
    for (QWidget* w : hijos) {
        const QString campo = w->property("DataField").toString();
        if (!campo.isEmpty() && campo.startsWith(prefijo, Qt::CaseInsensitive)) r.push_back(w);
    }
    return r;
}

QString campoDe(QWidget* w) { return w->property("DataField").toString(); }

// The key a bound save's statement names its row by: the condition that
// closes it, "WHERE <key column> = <whole number>"; -1 when it names none.
qlonglong claveNombrada(const QString& sql, const QString& columnaClave)
{
    // The match is anchored at the end of the statement and allows a "t." qualifier and a trailing
    // semicolon. "... WHERE CP01_ID = 42;" gives 42.
    const QRegularExpression re(QStringLiteral(R"(\bWHERE\s+(?:\w+\.)?%1\s*=\s*(-?\d+)\s*;?\s*$)")
                                    .arg(QRegularExpression::escape(columnaClave)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch()) return -1;
    bool ok = false;
    const qlonglong n = m.captured(1).toLongLong(&ok);
    // A negative key such as "= -5" becomes 0. A number too large for qlonglong fails toLongLong
    // and gives -1.
    return ok ? qMax<qlonglong>(n, 0) : -1;
}

// The text a bound control shows for a loaded value: a number in the control's
// own picture when it has one.
QString textoCargado(QWidget* w, const QVariant& valor, const QString& texto)
{
    const QString formato = w->property("DataFormat").toString();
    const int mt = valor.typeId();
    // Only Double, LongLong and Int values are formatted. Text, dates and other types show the
    // recordset's own text even when the control has a DataFormat.
    const bool numero = mt == QMetaType::Double || mt == QMetaType::LongLong || mt == QMetaType::Int;
    return formato.isEmpty() || !numero ? texto : VB::Format(valor, formato);
}

void ponerTexto(QWidget* w, const QVariant& valor, const QString& texto)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(texto);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(texto);
        return;
    }
    // A checkable button is checked by a Bool value or by any nonzero number. A null or invalid
    // value unchecks it.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
        bool marcado = false;
        if (valor.typeId() == QMetaType::Bool)
            marcado = valor.toBool();
        else if (valor.isValid() && !valor.isNull())
            marcado = valor.toDouble() != 0;
        b->setChecked(marcado);
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Combo text is matched with MatchFixedString, which ignores case. When no item matches,
        // nothing is selected and only an editable combo shows the text.
        const int i = texto.isEmpty() ? -1 : c->findText(texto, Qt::MatchFixedString);
        if (i >= 0)
            c->setCurrentIndex(i);
        else {
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(texto);
        }
        return;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(texto);
        return;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(texto);
        return;
    }
    // Other widgets fall back to their USER property. A Bool property gets true for any nonzero
    // value, a QString property gets the display text, and any other type gets the raw value.
    const QMetaProperty prop = w->metaObject()->userProperty();
    if (!prop.isValid()) return;
    if (prop.typeId() == QMetaType::Bool)
        prop.write(w, valor.isValid() && !valor.isNull() && valor.toDouble() != 0);
    else if (prop.typeId() == QMetaType::QString)
        prop.write(w, texto);
    else
        prop.write(w, valor);
}

QVariant leerControl(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
        return QVariant(qlonglong(b->isChecked() ? -1 : 0));
    // A combo gives its visible text, not the data stored on the item.
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    const QMetaProperty prop = w->metaObject()->userProperty();
    if (!prop.isValid()) return QVariant();
    const QVariant v = prop.read(w);
    if (v.typeId() == QMetaType::Bool) return QVariant(qlonglong(v.toBool() ? -1 : 0));
    return v;
}

} // namespace

// ---- Bound controls ----

QString AccesoDatos::ListaCampos(QWidget* ventana, const QString& prefijo)
{
    QStringList r;
    for (QWidget* w : controlesLigados(ventana, prefijo)) {
        const QString c = campoDe(w);
        // Duplicate fields are removed ignoring case, keeping the first spelling found. Two boxes
        // bound to "Nombre" and one to "CUIT" give "Nombre, CUIT".
        if (!r.contains(c, Qt::CaseInsensitive)) r << c;
    }
    return r.join(QStringLiteral(", "));
}

bool AccesoDatos::CargarControles(QWidget* ventana, const QString& sql, const QString& prefijo)
{
    // This single-load form passes no hay, so an empty result clears the controls instead of
    // leaving them untouched.
    return CargarControles(ventana, {{sql, prefijo}});
}

bool AccesoDatos::CargarControles(QWidget* ventana, const std::vector<std::pair<QString, QString>>& cargas, bool* hay)
{
    // Every row is read before any box changes: a window that shows one record
    // from two rows never shows half of each.
    std::vector<std::unique_ptr<Recordset>> leidos;
    for (const auto& [sql, prefijo] : cargas) {
        auto rs = std::make_unique<Recordset>();
        // The first query that fails stops the load, shows the message, and returns false before
        // any control has changed.
        if (AbrirConsulta(sql, *rs) != 1) {
            // Said, not hidden: boxes left as they were would pass for the stored data.
            const QString error = UltimoError();
            Dlg::MsgBox(QStringLiteral("No se pudieron leer los datos...") + QStringLiteral("\r\n") + error,
                        Dlg::vbCritical, QString(), ventana);
            fallar(error);
            return false;
        }
        leidos.push_back(std::move(rs));
    }
    if (hay) {
        *hay = std::none_of(leidos.begin(), leidos.end(), [](const auto& rs) { return rs->Eof(); });
        // With hay given, one empty result is enough to leave every control unchanged and still
        // return true.
        if (!*hay) return true;
    }
    for (size_t k = 0; k < cargas.size(); ++k) {
        const Recordset& rs = *leidos[k];
        const QString& prefijo = cargas[k].second;
        if (rs.Eof()) {
            // A query without rows leaves the bound controls empty.
            LimpiarControles(ventana, prefijo);
            continue;
        }
        for (QWidget* w : controlesLigados(ventana, prefijo)) {
            const int i = rs.IndiceCampo(campoDe(w));
            // A control whose field is missing from this result keeps what it showed.
            if (i < 0) continue;
            const QVariant valor = rs.Campo(i);
            ponerTexto(w, valor, textoCargado(w, valor, rs.Texto(i)));
        }
    }
    return true;
}

void FijarFormatoDato(QWidget* control, const QString& formato)
{
    // The format is stored as a property and takes effect at the next load through textoCargado.
    // It does not change the text already shown.
    if (control) control->setProperty("DataFormat", formato);
}

void AccesoDatos::LimpiarControles(QWidget* ventana, const QString& prefijo)
{
    // The value passed is null with empty text, so check boxes are unchecked and combos lose their
    // selection.
    for (QWidget* w : controlesLigados(ventana, prefijo)) ponerTexto(w, QVariant(), QString());
}

qlonglong AccesoDatos::GuardarControles(QWidget* ventana, const QString& sql, const QString& columnaClave,
                                        const QString& columnaPadre, qlonglong valorPadre, const QString& prefijo)
{
    Recordset rs;
    // Returns 0 when the editable query cannot be opened. Otherwise the result is whatever
    // guardarFila gives, and the key named in the statement is passed as -1 when it names none.
    if (AbrirConsultaEditable(sql, rs) != 1) return 0;
    std::vector<std::pair<QString, QVariant>> valores;
    for (QWidget* w : controlesLigados(ventana, prefijo)) valores.emplace_back(campoDe(w), leerControl(w));
    return guardarFila(rs, valores, columnaClave, columnaPadre, valorPadre, claveNombrada(sql, columnaClave));
}

// ---- Lists ----

// A list is changed only once its rows are read: a read that fails (a held
// or damaged file) leaves what the list showed, and its choice, as they were.
int AccesoDatos::LlenarLista(QWidget* listaOCombo, const QString& sql, const QString& columnaClave)
{
    auto* lista = qobject_cast<QListWidget*>(listaOCombo);
    auto* combo = qobject_cast<QComboBox*>(listaOCombo);
    Recordset rs;
    // Returns -1 on failure with the list untouched, otherwise the number of rows read. If the
    // widget is neither a list nor a combo, rows are counted but nothing is added.
    if (AbrirConsulta(sql, rs) != 1) return -1;
    if (lista) lista->clear();
    if (combo) combo->clear();
    const int ki = rs.IndiceCampo(columnaClave);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        QStringList partes;
        for (int c = 0; c < rs.CantidadCampos(); ++c)
            if (c != ki) partes << rs.Texto(c);
        const QString texto = partes.join(QLatin1Char(' '));
        const QVariant clave = ki >= 0 ? rs.Campo(ki) : QVariant();
        if (lista) {
            auto* item = new QListWidgetItem(texto, lista);
            item->setData(Qt::UserRole, clave);
        } else if (combo) {
            combo->addItem(texto, clave);
        }
    }
    return n;
}

int AccesoDatos::LlenarCombo(QComboBox* combo, const QString& sql)
{
    Recordset rs;
    // Items are appended to what the combo already holds; nothing is cleared. The result is the
    // length of the longest first-column text, 0 for a query without columns, or -1 for a null
    // combo or a failed query.
    if (!combo || AbrirConsulta(sql, rs) != 1) return -1;
    if (rs.CantidadCampos() < 1) return 0;
    int largo = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString t = rs.Texto(0);
        combo->addItem(t);
        largo = qMax(largo, int(t.size()));
    }
    return largo;
}

bool AccesoDatos::LlenarComboClave(const QString& sql, QComboBox* combo, const QString& formato,
                                   const QString& columnaClave, QProgressBar* barra)
{
    if (!combo) return false;
    Recordset rs;
    if (AbrirConsulta(sql, rs) != 1) return false;
    // The typed search text is the combo's edit text: cleared with the items, as before.
    combo->clear();
    // "ColA;sep;ColB": columns at even places, separators between them.
    const QStringList partes = formato.split(QLatin1Char(';'));
    const int ki = rs.IndiceCampo(columnaClave);
    if (barra) {
        barra->setMinimum(0);
        // The maximum is at least 1, so a result with a zero or negative count still gives the bar
        // a valid range.
        barra->setMaximum(qMax(1, rs.RecordCount()));
        barra->setValue(0);
    }
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString texto;
        for (int k = 0; k < partes.size(); ++k) {
            // Odd places are separators copied exactly as written. Even places are trimmed column
            // names, and a name the result lacks adds nothing. "Apellido;, ;Nombre" gives "Perez,
            // Juan".
            if (k % 2) {
                texto += partes[k];
                continue;
            }
            const int c = rs.IndiceCampo(partes[k].trimmed());
            if (c >= 0) texto += rs.Texto(c);
        }
        combo->addItem(texto, ki >= 0 ? rs.Campo(ki) : QVariant());
        if (barra) barra->setValue(++n);
    }
    // The first item is selected so the combo never starts with no choice once it has rows.
    if (combo->count() > 0) combo->setCurrentIndex(0);
    return true;
}
