/*
 * Checks a registration filing's activity grids and CUIT boxes before it is stored. The
 * plain-value cores (RevisarFechas, RevisarCUITs, RevisarComercio) return a fault value and touch
 * no widget. The window routines find their inputs by control name in the given window, pass them
 * to a core, and on a fault show its message, turn the relevant tab page and return false. Every
 * date in these checks goes through one parsing helper, so a cell counts as dated only when that
 * helper gives a valid QDate. Each check stops at its first fault, except RevisarFechas, which
 * scans every row and then ranks a missing start above an inverted pair.
 */
#include "registration/ControlesCP01.h"
#include "registration/IndicesCP01.h"

#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/VB.h"
#include "platform/Ventana.h"
#include "registration/ArrayActividades.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ControlesCP01 {

namespace {
const QString kNoAlmacenados = QStringLiteral("\r\nLos datos no serán almacenados...");

// Trims before parsing, so spaces around a date do not change the result; every check below treats
// a text as a date only when this gives a valid QDate.
QDate fecha(const QString& t) { return VB::CDate(t.trimmed()); }

// Grids are named TDBGrid plus their number (1 to 3 the businesses, 4 the store openings); a grid
// not found gives null, and its rows are then not checked.
const XArrayDB* arrayDe(QWidget* ventana, int grilla)
{
    auto* g = Ctl<Grilla>(ventana, QStringLiteral("TDBGrid") + QString::number(grilla));
    return g ? g->Array() : nullptr;
}

void pagina(QWidget* ventana, const char* tab, int p)
{
    if (auto* t = Ctl<QTabWidget>(ventana, QString::fromLatin1(tab))) t->setCurrentIndex(p);
}

bool revisarGrillas(QWidget* ventana, const QList<int>& grillas)
{
    QList<const XArrayDB*> arrays;
    for (int g : grillas)
        if (const XArrayDB* a = arrayDe(ventana, g)) arrays << a;
    // With no grid found the list is empty, RevisarFechas reports Ninguno and the routine passes.
    const FalloFechas f = RevisarFechas(arrays);
    if (f == FalloFechas::Ninguno) return true;
    Dlg::MsgBox(MensajeFechas(f), Dlg::vbExclamation, QString(), ventana);
    return false;
}
} // namespace

bool EsFecha(const QString& texto) { return fecha(texto).isValid(); }

FalloFechas RevisarFechas(const QList<const XArrayDB*>& arrays)
{
    using namespace Actividades;
    bool sinInicio = false, posterior = false;
    for (const XArrayDB* a : arrays) {
        for (int f = a->LowerBound(1); f <= a->UpperBound(1); ++f) {
            const QDate inicio = fecha(Celda(*a, f, Fecha));
            if (ConActividad(*a, f) && !inicio.isValid()) sinInicio = true;
            const QDate cese = fecha(Celda(*a, f, FhCese));
            if (inicio.isValid() && cese.isValid() && inicio > cese) posterior = true;
        }
    }
    // Example: one row with an activity and no start, and another starting 10/05 and ceasing
    // 01/05, set both flags, and SinInicio is the one returned.
    if (sinInicio) return FalloFechas::SinInicio;
    return posterior ? FalloFechas::InicioPosterior : FalloFechas::Ninguno;
}

QString MensajeFechas(FalloFechas fallo)
{
    switch (fallo) {
    case FalloFechas::SinInicio:
        return QStringLiteral(
            "Ud. Tiene actividades sin declarar la fecha de inicio...\r\nLas mismas no pueden ser almacenadas...");
    case FalloFechas::InicioPosterior:
        return QStringLiteral("Ud. Tiene actividades con fecha de inicio posterior a la de cese...\r\nLas mismas no "
                              "pueden ser almacenadas...");
    case FalloFechas::Ninguno:
        break;
    }
    return QString();
}

Fallo RevisarCUITs(const QString& personas, const QStringList& cuits)
{
    // Any other person kind, an empty label included, passes with no fault; entries missing from a
    // short list read as empty boxes through c().
    if (personas.compare(QStringLiteral("JURIDICAS"), Qt::CaseInsensitive) != 0) return {};
    const auto c = [&](int i) { return i < cuits.size() ? cuits.at(i) : QString(); };
    const auto igual = [&](int a, int b) { return c(a).compare(c(b), Qt::CaseInsensitive) == 0; };
    // The company against responsables 1 to 3, empty boxes included.
    if (igual(0, 1) || igual(0, 2) || igual(0, 3))
        return {QStringLiteral("Error: El N° de CUIT de la empresa es igual al del Responsable 1/2/3..."), 1};
    // Each pair of responsables is compared once, skipping pairs whose later box is empty. The
    // page returned is b-1, the later responsable's tab: responsables 2 and 4 equal give page 3,
    // the tab titled Responsable 4.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 5; ++b)
            if (!c(b).isEmpty() && igual(a, b))
                return {QStringLiteral("Error: El N° de CUIT del Responsable %1 es igual al del Responsable %2...")
                            .arg(a)
                            .arg(b),
                        b - 1};
    return {};
}

// Returns at the first faulty row, in this order of checks; rows without an activity are skipped,
// so a business with no activities passes even without its own start date. The page is comercio-1,
// that business's tab in vsIndexTab3.
Fallo RevisarComercio(int comercio, const QString& inicioComercio, const XArrayDB& array)
{
    using namespace Actividades;
    const QDate inicioCom = fecha(inicioComercio);
    const QString comercioTexto = QStringLiteral("Comercio ") + QString::number(comercio) + QStringLiteral(" ");
    const int pag = comercio - 1;
    for (int f = array.LowerBound(1); f <= array.UpperBound(1); ++f) {
        if (!ConActividad(array, f)) continue;
        const QString codigo = Celda(array, f, Codigo);
        if (!inicioCom.isValid())
            return {QStringLiteral("Error: Debe ingresar la fecha de inicio del ") + comercioTexto + kNoAlmacenados,
                    pag};
        const QDate inicio = fecha(Celda(array, f, Fecha));
        if (!inicio.isValid())
            return {QStringLiteral("Error: La actividad ") + codigo + QStringLiteral(" no tiene fecha de inicio ") +
                        kNoAlmacenados,
                    pag};
        if (inicio < inicioCom)
            return {QStringLiteral("Error: la fecha de inicio de la actividad ") + codigo +
                        QStringLiteral(" es anterior a la fecha de inicio del ") + comercioTexto + kNoAlmacenados,
                    pag};
        const QDate cese = fecha(Celda(array, f, FhCese));
        // A row with no cease date is checked only against the start dates above.
        if (!cese.isValid()) continue;
        if (cese < inicioCom)
            return {QStringLiteral("Error: La fecha de cese de la actividad ") + codigo +
                        QStringLiteral(" es anterior a la fecha de inicio del ") + comercioTexto + kNoAlmacenados,
                    pag};
        if (inicio > cese)
            return {QStringLiteral("Error: la fecha de inicio de la actividad ") + codigo +
                        QStringLiteral(" es posterior a la de cese ") + kNoAlmacenados,
                    pag};
    }
    return {};
}

bool Control_Campos(QWidget* ventana) { return revisarGrillas(ventana, {1, 2, 3}); }

bool Control_Campos_Apertura(QWidget* ventana) { return revisarGrillas(ventana, {4}); }

bool Control_Campos_Excluyente(QWidget* ventana)
{
    QStringList cuits;
    for (int i = 0; i <= 5; ++i) {
        auto* m = Ctl<MaskEdBox>(ventana, QStringLiteral("CUIT"), i);
        cuits << (m ? m->Text() : QString());
    }
    auto* personas = Ctl<QLabel>(ventana, QStringLiteral("Lab_Personas"));
    const Fallo cuit = RevisarCUITs(personas ? personas->text() : QString(), cuits);
    if (cuit.Hay()) {
        Dlg::MsgBox(cuit.mensaje, Dlg::vbOKOnly, QString(), ventana);
        // The person page is shown first so that the responsable tab turned next is in view; a
        // business fault below turns only vsIndexTab3.
        pagina(ventana, "vsIndexTab1", 0);
        pagina(ventana, "vsIndexTab2", cuit.pagina);
        return false;
    }
    for (int n = 1; n <= 3; ++n) {
        const XArrayDB* a = arrayDe(ventana, n);
        if (!a) continue;
        // The business's start date is the Fecha box whose index the comercios table gives; a box
        // not found reads as empty, which fails as soon as that grid has an activity.
        auto* caja = Ctl<QLineEdit>(ventana, QStringLiteral("Fecha"), IndicesCP01::kComercios[n - 1].fhInicio);
        const Fallo f = RevisarComercio(n, caja ? caja->text() : QString(), *a);
        if (f.Hay()) {
            Dlg::MsgBox(f.mensaje, Dlg::vbOKOnly, QString(), ventana);
            pagina(ventana, "vsIndexTab3", f.pagina);
            return false;
        }
    }
    return true;
}

} // namespace ControlesCP01
