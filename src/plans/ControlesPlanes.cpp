/*
 * Builds the controls that the plan and slip windows share, and interprets their data state. Boxes
 * get an object name from name and index and, when bound, a DataField property with their column.
 * MarcoRegistro places the fifteen registration boxes on a grid and hands them back by index.
 * FiltrarTecla routes a key to a Utilidades filter by the control's base name. The list helpers
 * find an item by its Qt::UserRole key and remove it with MiModulo::Procesando raised, and
 * RegistroEncontrado turns a bound load of CP01_ID into found or not, with the matching message.
 */
#include "plans/ControlesPlanes.h"

#include "platform/Dialogos.h"
#include "platform/Utilidades.h"
#include "platform/VSPrinter.h"
#include "platform/Ventana.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"
#include "shell/SecuenciaImpresion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace Planes {

QLineEdit* Caja(QWidget* padre, const QString& nombre, int indice, const QString& columna, int largo, bool bloqueada,
                const QColor& fondo)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(NombreControl(nombre, indice));
    // An empty column sets no DataField, leaving the box unbound.
    if (!columna.isEmpty()) c->setProperty("DataField", columna);
    if (largo > 0) FijarAnchoTecleo(c, largo);
    c->setReadOnly(bloqueada);
    // A locked box takes focus by click only, so Tab passes over it.
    if (bloqueada) c->setFocusPolicy(Qt::ClickFocus);
    // The default QColor is invalid and leaves the style's background.
    if (fondo.isValid()) {
        QPalette p = c->palette();
        p.setColor(QPalette::Base, fondo);
        c->setPalette(p);
        c->setAutoFillBackground(true);
    }
    return c;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->hide();
    return l;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& pista)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Not auto-default, so Enter in a box of a dialog does not press it.
    b->setAutoDefault(false);
    if (!pista.isEmpty()) {
        b->setToolTip(pista);
        // The status text is set only when there is a tip.
        FijarTextoEstado(b, pista);
    }
    return b;
}

QGroupBox* MarcoRegistro(QWidget* padre, int contribuyente, int ingresosBrutos, int cuit,
                         std::map<int, QLineEdit*>& cajas)
{
    // Table order is layout order: the first three entries go on the top row, the rest four to a
    // row.
    struct Rotulo {
        int indice;
        const char* columna;
        const char* rotulo;
    } const rotulos[] = {
        {contribuyente, "CP01_Contribuyente", "Contribuyente"},
        {cuit, "CP01_CUIT", "CUIT"},
        {ingresosBrutos, "CP01_IngBrut", "Ingresos Brutos"},
        {35, "CP01_DomFisc_Domicilio", "Domicilio Particular - Calle"},
        {36, "CP01_DomFisc_DomNumero", "Número"},
        {37, "CP01_DomFisc_Monoblock", "Monoblock"},
        {38, "CP01_DomFisc_Planta", "PTA"},
        {39, "CP01_DomFisc_Depto", "Dpto"},
        {40, "CP01_DomFisc_Piso", "Piso"},
        {41, "CP01_DomFisc_Oficina", "Oficina"},
        {16, "CP01_DomFisc_Te_Caract", "Carac. Te."},
        {17, "CP01_DomFisc_Telefono", "Número Te"},
        {18, "CP01_DomFisc_CodPostal", "C. Postal"},
        {42, "CP01_DomFisc_Localidad", "Localidad"},
        {0, "CP01_DomFisc_Provincia", "Provincia"},
    };
    auto* marco = new QGroupBox(QStringLiteral("Información del CP01"), padre);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* lay = new QGridLayout(marco);
    lay->setVerticalSpacing(1);
    int n = 0;
    for (const Rotulo& r : rotulos) {
        QLineEdit* c =
            Caja(marco, QStringLiteral("Text1"), r.indice, QString::fromLatin1(r.columna), 0, true, kGrisBloqueado);
        // Indices must differ: a repeated one keeps only the later box in the map.
        cajas[r.indice] = c;
        // Name, CUIT and gross income take the first row; the address fills four columns.
        const int fila = n < 3 ? 0 : 2 + 2 * ((n - 3) / 4);
        const int col = n < 3 ? (n == 0 ? 0 : n + 1) : (n - 3) % 4;
        const int ancho = n == 0 ? 2 : 1;
        lay->addWidget(new QLabel(QString::fromUtf8(r.rotulo), marco), fila, col, 1, ancho);
        lay->addWidget(c, fila + 1, col, 1, ancho);
        ++n;
    }
    return marco;
}

bool FiltrarTecla(QWidget* control, int& tecla)
{
    const QString base = NombreBase(control);
    Utilidades& u = MiModulo::Util();
    // Each filter returns the key to use, possibly changed, and it replaces the caller's key.
    if (base == QLatin1String("Fecha"))
        tecla = u.TeclaFecha(control, tecla);
    else if (base == QLatin1String("Numero"))
        tecla = u.TeclaNumero(control, tecla);
    else if (base == QLatin1String("Entero"))
        tecla = u.TeclaEntero(control, tecla);
    else
        return false;
    return true;
}

void PrepararDocumento(VSPrinter& vp) { SecuenciaImpresion::PrepararDocumento(vp, QStringLiteral("Formulario IB08")); }

int FilaDeClave(const QListWidget* lista, qlonglong clave)
{
    // A key of zero or below matches nothing and skips the scan.
    for (int i = 0; clave > 0 && i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toLongLong() == clave) return i;
    return -1;
}

void QuitarDeLista(QListWidget* lista, qlonglong clave)
{
    // The list's own click handlers are kept out while its items move.
    const bool antes = MiModulo::Procesando;
    MiModulo::Procesando = true;
    // takeItem hands the item over, so it is deleted here; a key not listed removes nothing.
    if (const int fila = FilaDeClave(lista, clave); fila >= 0) delete lista->takeItem(fila);
    lista->setCurrentRow(-1);
    // Restored to its previous value, not cleared, so a caller already inside a Procesando section
    // keeps it.
    MiModulo::Procesando = antes;
}

QString RegistroBorrado(const QString& registro)
{
    return registro + QStringLiteral(" ya no está almacenado: otro programa lo borró...");
}

QString RegistroInscripcionBorrado() { return RegistroBorrado(QStringLiteral("El formulario de inscripción CP01")); }

bool RegistroEncontrado(QLabel* cp01, const QString& clave, QWidget* ventana, bool sinClave)
{
    // The bound load is what fills the label; still empty means no row came back.
    const bool encontrado = !cp01->text().isEmpty();
    // The key stays the one the opener gave: a save or a later read names
    // that row, never row 0.
    cp01->setText(clave);
    if (encontrado) return true;
    // A positive key named a row that is now gone; otherwise no key was given, which is told only
    // when sinClave is set. Either way the result is false.
    if (AbrirModulos::ValorNumerico(clave) > 0)
        Dlg::MsgBox(RegistroInscripcionBorrado(), Dlg::vbOKOnly | Dlg::vbExclamation, QString(), ventana);
    else if (sinClave)
        Dlg::MsgBox(AbrirModulos::MotivoSinInscripcion(), Dlg::vbOKOnly | Dlg::vbExclamation, QString(), ventana);
    return false;
}

} // namespace Planes
