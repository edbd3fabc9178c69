/*
 * Handles the stores page of a CP01 filing window: adding, saving, deleting and listing stores,
 * reacting to tab switches, and setting the editing rules of the activity grids. The functions
 * take the window and look up its controls by name. Estado caches the store field list, the list
 * query and whether the list is stale; Enlaces supplies optional callbacks for messages, saving
 * the filing and loading or writing grid 4. MiModulo::Procesando is a shared busy flag: the store
 * handlers return at once while it is set, so selection changes caused by refilling the list do
 * not reload a store. Saves and deletes confirm their Transaccion only after every step has
 * succeeded.
 */
#include "registration/AperturasCP01.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/FilaGuardada.h"
#include "platform/Grilla.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/Ventana.h"
#include "registration/ArrayActividades.h"
#include "registration/CamposCP01.h"
#include "registration/ControlesCP01.h"
#include "registration/IndicesCP01.h"
#include "registration/ReglasCP01.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace AperturasCP01 {

namespace {
QString texto(QWidget* v, const char* nombre)
{
    // A missing label reads as empty text, so keys read through NumeroDe come out as no key.
    auto* l = Ctl<QLabel>(v, QString::fromLatin1(nombre));
    return l ? l->text() : QString();
}

void poner(QWidget* v, const char* nombre, const QString& t)
{
    if (auto* l = Ctl<QLabel>(v, QString::fromLatin1(nombre))) l->setText(t);
}

int tramite(QWidget* v)
{
    const QString t = texto(v, "Lab_TipoTramite");
    // The filing kind is the label's first character taken as a digit: "4x" gives 4, while "" or
    // "A4" gives 0, which never matches kind 4.
    return t.isEmpty() || !t.at(0).isDigit() ? 0 : t.at(0).digitValue();
}

int pagina(QWidget* v, const char* tab)
{
    auto* t = Ctl<QTabWidget>(v, QString::fromLatin1(tab));
    // A missing tab control gives -1, which never equals a real page.
    return t ? t->currentIndex() : -1;
}

void botonesDelTramite(QWidget* v, bool habilitar)
{
    // Print and save are enabled or disabled together.
    for (const char* n : {"Cmd_Imprimir", "Guardar"})
        if (auto* b = Ctl<QPushButton>(v, QString::fromLatin1(n))) b->setEnabled(habilitar);
}

void mostrar(const Enlaces& e, const QString& t, int ms)
{
    // The callbacks are optional; an unset one makes these helpers do nothing.
    if (e.mostrarMensaje) e.mostrarMensaje(t, ms);
}

void ocultar(const Enlaces& e)
{
    if (e.ocultarMensaje) e.ocultarMensaje();
}

void camposComercio(QWidget* v, Estado& estado)
{
    // The field list is read once and cached in estado, so every later query reuses the same
    // columns.
    if (estado.camposComercio.isEmpty())
        estado.camposComercio = MiModulo::Datos().ListaCampos(v, QStringLiteral("Com"));
}

QListWidget* listaDe(QWidget* v) { return Ctl<QListWidget>(v, QStringLiteral("Lst_Com")); }

int filaDe(QListWidget* lista, qlonglong clave)
{
    // Linear search on the key held in UserRole. A null list or a key of 0 or below gives -1,
    // which setCurrentRow takes as no choice.
    for (int i = 0; lista && clave > 0 && i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toLongLong() == clave) return i;
    return -1;
}

// The store shown stays the one chosen in the list (none when it is not listed).
void elegirMostrado(QWidget* v, QListWidget* lista)
{
    if (lista) lista->setCurrentRow(filaDe(lista, NumeroDe(texto(v, "Com_ID"))));
}

// A store the file says is gone leaves the list.
void quitarDeLista(QListWidget* lista, qlonglong clave)
{
    if (const int f = filaDe(lista, clave); f >= 0) delete lista->takeItem(f);
}

// The store's name box: what the list shows of it.
QString nombreComercio(QWidget* v)
{
    // The first line edit whose DataField matches, ignoring case, supplies the name; with none,
    // the name is empty.
    for (QLineEdit* e : v->findChildren<QLineEdit*>())
        if (e->property("DataField").toString().compare(QLatin1String("Com_Activ_Nombre"), Qt::CaseInsensitive) == 0)
            return e->text();
    return QString();
}

XArrayDB* arrayTabla4(QWidget* v)
{
    auto* g = Ctl<Grilla>(v, QStringLiteral("TDBGrid4"));
    // Null when the window has no TDBGrid4 or the grid has no array.
    return g ? g->Array() : nullptr;
}

// "" when the store's number is free among the taxpayer's stores, else why not.
QString numeroTomado(QWidget* v, AccesoDatos& datos, qlonglong comId)
{
    auto* caja = Ctl<QLineEdit>(v, QStringLiteral("Entero"), IndicesCP01::kComercios[3].comerNum);
    // An empty number box counts as free and is not checked.
    const QString numero = caja ? caja->text().trimmed() : QString();
    if (numero.isEmpty()) return QString();
    const std::optional<bool> tomado =
        CamposCP01::NumeroComercioTomado(datos, numero, NumeroDe(texto(v, "Cmd_ID")), comId);
    // A check that could not run returns the data error, so the save stops with that reason.
    if (!tomado) return datos.UltimoError();
    return *tomado ? QStringLiteral("Este número de comercio ya existe...") : QString();
}

struct Espera {
    // The wait cursor is restored on every return path of the enclosing function, early returns
    // included.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
};
} // namespace

qlonglong NumeroDe(const QString& t) { return qlonglong(VB::Val(t)); }

QString SqlComercios(qlonglong cp01Id)
{
    // The list shows rows in name order, with stores of the same name ordered by key.
    return QStringLiteral("Select Com_Activ_Nombre, Com_ID ") +
        QStringLiteral(
               " From Form_Cp01 INNER JOIN Form_Cp01_Comercios ON Form_Cp01.CP01_ID = Form_Cp01_Comercios.Cp01_ID ") +
        QStringLiteral(" Where Form_Cp01.CP01_ID = ") + QString::number(cp01Id) +
        QStringLiteral(" Order by Com_Activ_Nombre, Com_ID ");
}

std::optional<bool> BorrarComercio(AccesoDatos& datos, qlonglong comId, QString* motivo)
{
    // The result has three values: nullopt after any failure, with *motivo set when motivo is not
    // null; false when no store row had the key; true after both deletes are confirmed.
    const auto falla = [&](const QString& m) -> std::optional<bool> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(t.Error());
    // The store's activity lines go with it: nothing else refers to them. A
    // store another program deleted before this delete ran is told as gone,
    // not as deleted here.
    if (datos.Ejecutar(QStringLiteral("Delete from Form_Cp01_Comercios Where Com_ID = ?"), QStringLiteral("OK"),
                       {comId}) != QLatin1String("OK"))
        return falla(datos.UltimoError());
    // Leaves before the activity lines are touched and before Confirmar is called.
    if (datos.FilasCambiadas() == 0) return false;
    if (datos.Ejecutar(QStringLiteral("Delete from Form_Cp01_Com_Act Where Com_ID = ?"), QStringLiteral("OK"),
                       {comId}) != QLatin1String("OK"))
        return falla(datos.UltimoError());
    if (!t.Confirmar()) return falla(t.Error());
    return true;
}

void Cmd_Com_Nuevo_Click(QWidget* v, const Enlaces& enlaces)
{
    if (MiModulo::Procesando) return;
    // Only filing kind 4 may start a new store. Clearing Com_ID makes the next save a new store.
    if (tramite(v) != 4) {
        Dlg::MsgBox(QStringLiteral(
                        "Ud. debe seleccionar el trámite apertura de comercio para poder igresar un nuevo comercio..."),
                    Dlg::vbOKOnly, QString(), v);
        return;
    }
    poner(v, "Com_ID", QString());
    MiModulo::Datos().LimpiarControles(v, QStringLiteral("Com"));
    if (enlaces.cargarTabla4) enlaces.cargarTabla4();
    if (auto* f = Ctl<QLineEdit>(v, QStringLiteral("Fantasia"), IndicesCP01::kComercios[3].fantasia)) f->setFocus();
}

bool Cmd_Com_Guardar_Click(QWidget* v, Estado& estado, const Enlaces& enlaces, bool mantenerMostrado)
{
    if (MiModulo::Procesando) return false;
    qlonglong comId = NumeroDe(texto(v, "Com_ID"));
    // comId 0 means a new store, which needs kind 4. A store that is already stored can be saved
    // under any kind.
    if (tramite(v) != 4 && comId == 0) {
        Dlg::MsgBox(
            QStringLiteral("Para poder ingresar un nuevo comercio debe seleccionar el trámite apertura de comercio..."),
            Dlg::vbOKOnly, QString(), v);
        return false;
    }
    if (!ControlesCP01::Control_Campos_Apertura(v)) {
        mostrar(enlaces, QStringLiteral("Operación Cancelada por el Sistema..."), 1400);
        return false;
    }
    // Espera is created before the busy flag is set, so the cursor covers the whole save.
    Espera espera;
    MiModulo::Procesando = true;
    v->repaint();
    // An unsaved filing, with CP01_ID 0, is saved first through guardarCP01, and its key is read
    // again afterwards.
    if (NumeroDe(texto(v, "CP01_ID")) == 0 && enlaces.guardarCP01) enlaces.guardarCP01();
    const qlonglong cp01Id = NumeroDe(texto(v, "CP01_ID"));
    if (cp01Id <= 0) {
        // The filing's save was refused: a store without its filing is not stored.
        MiModulo::Procesando = false;
        return false;
    }
    camposComercio(v, estado);
    const QString sql = QStringLiteral("Select Com_ID, Cp01_ID, ") + estado.camposComercio + QStringLiteral(" ") +
        QStringLiteral(" From Form_Cp01_Comercios ") + QStringLiteral(" Where Com_ID = ") + QString::number(comId);
    // The store, its lineage key and its activity lines are one save.
    AccesoDatos& datos = MiModulo::Datos();
    QString falla;
    qlonglong clave = 0;
    {
        Transaccion t(datos);
        // Neither the filing nor a stored store another program deleted is
        // stored again: the store would hang on nothing, or come back under a new key.
        const auto falta = [&](const QString& tabla, const QString& columna, qlonglong k, const QString& borrada) {
            const std::optional<bool> hay = FilaGuardada(datos, tabla, columna, k);
            // Returns "" when the row exists, the data error when the check failed, and the given
            // deleted-row text when the row is missing.
            return !hay ? datos.UltimoError() : (*hay ? QString() : borrada);
        };
        if (!t.Iniciada())
            falla = t.Error();
        else
            falla = falta(QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), cp01Id, CP01::TramiteBorrado());
        if (falla.isEmpty() && comId > 0)
            falla = falta(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Com_ID"), comId,
                          CP01::ComercioBorrado());
        // The store's number was free when its box was left; another store may
        // have taken it since.
        if (falla.isEmpty()) falla = numeroTomado(v, datos, comId);
        if (falla.isEmpty()) {
            clave = datos.GuardarControles(v, sql, QStringLiteral("Com_ID"), QStringLiteral("Cp01_ID"), cp01Id,
                                           QStringLiteral("Com"));
            // A key of 0 or below means GuardarControles failed.
            if (clave <= 0)
                falla = datos.UltimoError();
            else if (comId == 0 &&
                     datos.Ejecutar(
                         QStringLiteral("Update Form_Cp01_Comercios Set Com_Com_ID = Com_ID Where Com_ID = ") +
                             QString::number(clave),
                         QStringLiteral("OK")) != QLatin1String("OK"))
                falla = datos.UltimoError();
            else if (enlaces.escribirTabla4)
                falla = enlaces.escribirTabla4(clave);
            // Confirmar runs only when every earlier step succeeded.
            if (falla.isEmpty() && !t.Confirmar()) falla = t.Error();
        }
    }
    // Cleared before the list is refilled, because LlenarListaComercios sets the flag again and
    // Lst_Com_Click does nothing while it is set.
    MiModulo::Procesando = false;
    if (!falla.isEmpty()) {
        // Nothing of the store was kept: its key, its fields and its grid stay as typed.
        Dlg::MsgBox(QStringLiteral("Error al guardar los datos del comercio...") + QStringLiteral("\r\n") + falla +
                        QStringLiteral("\r\n\r\n") + QStringLiteral("No se guardó ningún dato del comercio..."),
                    Dlg::vbCritical, QString(), v);
        return false;
    }
    // The key is written only after the commit, so a failed new store still shows no key and saves
    // as new next time.
    poner(v, "Com_ID", QString::number(clave));
    // The grid holds what the store now holds until the store is read back.
    if (XArrayDB* a = arrayTabla4(v); a && enlaces.ponerTabla4)
        enlaces.ponerTabla4(CP01::LineasEscritas(CP01::TablaDeGrilla(4), *a));
    estado.sqlComercios = SqlComercios(cp01Id);
    // Read again, the list shows its first store in name order, which need not
    // be the one just saved; the print keeps the store it is printing.
    if (!LlenarListaComercios(v, estado, enlaces, mantenerMostrado ? clave : 0, !mantenerMostrado)) {
        // Unread, the list still names the store just saved, chosen, as saved.
        if (auto* lista = listaDe(v)) {
            if (filaDe(lista, clave) < 0) {
                auto* item = new QListWidgetItem(lista);
                item->setData(Qt::UserRole, clave);
            }
            lista->item(filaDe(lista, clave))->setText(nombreComercio(v));
            elegirMostrado(v, lista);
        }
        // Makes the next visit to tab page 3 read the list again.
        estado.listaSinLeer = true;
    }
    return true;
}

bool Cmd_Com_Borrar_Click(QWidget* v, Estado& estado, const Enlaces& enlaces)
{
    if (MiModulo::Procesando) return false;
    const qlonglong comId = NumeroDe(texto(v, "Com_ID"));
    // With no stored key there is nothing to delete: the store controls are cleared and no
    // question is asked.
    if (comId <= 0) {
        MiModulo::Datos().LimpiarControles(v, QStringLiteral("Com"));
        poner(v, "Com_ID", QString());
        return false;
    }
    auto* nombre = Ctl<QLineEdit>(v, QStringLiteral("Fantasia"), IndicesCP01::kComercios[3].fantasia);
    // vbDefaultButton2 makes No the default answer. A missing name box leaves the name empty in
    // the question.
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el comercio ") +
                        (nombre ? nombre->text() : QString()) + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), v) != Dlg::vbYes) {
        Dlg::MsgBox(QStringLiteral("Operación cancelada por el usuario..."), Dlg::vbOKOnly, QString(), v);
        return false;
    }
    AccesoDatos& datos = MiModulo::Datos();
    QString motivo;
    const std::optional<bool> hecho = BorrarComercio(datos, comId, &motivo);
    if (!hecho) {
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al borrar los datos..."), motivo), Dlg::vbOKOnly, QString(),
                    v);
        return false;
    }
    // Returns true only when the delete happened here; a store that was already gone returns false
    // after the same cleanup.
    const bool borrado = *hecho;
    // Gone either way: one another program deleted is named so, and leaves
    // the window as one deleted here does.
    if (!borrado) Dlg::MsgBox(CP01::ComercioBorrado(), Dlg::vbOKOnly, QString(), v);
    datos.LimpiarControles(v, QStringLiteral("Com"));
    poner(v, "Com_ID", QString());
    // The grid no longer shows the lines just deleted with the store.
    if (enlaces.cargarTabla4) enlaces.cargarTabla4();
    if (!LlenarListaComercios(v, estado, enlaces)) {
        // Unread, the list drops what the delete took and chooses nothing.
        auto* lista = listaDe(v);
        // quitarDeLista does nothing when the key is not listed.
        quitarDeLista(lista, comId);
        if (lista) lista->setCurrentRow(-1);
        estado.listaSinLeer = true;
    }
    if (borrado) mostrar(enlaces, QStringLiteral("Datos Borrados..."), 1500);
    return borrado;
}

bool LlenarListaComercios(QWidget* v, Estado& estado, const Enlaces& enlaces, qlonglong elegir, bool cargar)
{
    auto* lista = listaDe(v);
    // Returns false only when the window has no list or the list could not be read.
    if (!lista) return false;
    MiModulo::Procesando = true;
    AccesoDatos& datos = MiModulo::Datos();
    datos.LlenarLista(lista, estado.sqlComercios, QStringLiteral("Com_ID"));
    if (datos.HuboError()) {
        // The stores that could not be listed leave the list and the store
        // shown as they were.
        MiModulo::Procesando = false;
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), v);
        return false;
    }
    estado.listaSinLeer = false;
    lista->setCurrentRow(-1);
    if (!cargar) {
        // The store shown stays, chosen where the list now names it.
        lista->setCurrentRow(filaDe(lista, elegir));
        MiModulo::Procesando = false;
        return true;
    }
    // When elegir is listed, its row is chosen; otherwise the first row is. Example: elegir 0
    // gives filaDe -1, and qMax(0, -1) chooses row 0.
    if (lista->count() > 0) lista->setCurrentRow(qMax(0, filaDe(lista, elegir)));
    // The flag must be clear here, or Lst_Com_Click would return without loading the store.
    MiModulo::Procesando = false;
    if (lista->count() > 0) Lst_Com_Click(v, estado, enlaces);
    return true;
}

void Lst_Com_Click(QWidget* v, Estado& estado, const Enlaces& enlaces)
{
    if (MiModulo::Procesando) return;
    auto* lista = listaDe(v);
    // Nothing is done when no row is chosen.
    if (!lista || !lista->currentItem()) return;
    MiModulo::Procesando = true;
    Espera espera;
    mostrar(enlaces, QStringLiteral("Cargando datos..."), 0);
    const qlonglong clave = lista->currentItem()->data(Qt::UserRole).toLongLong();
    AccesoDatos& datos = MiModulo::Datos();
    camposComercio(v, estado);
    const QString sql = QStringLiteral("Select ") + estado.camposComercio +
        QStringLiteral(" From Form_Cp01_Comercios ") + QStringLiteral(" Where Com_ID = ") + QString::number(clave);
    // The store and its lines are read whole before the window shows either:
    // a read that fails, or a store another program deleted, leaves the store
    // shown as it was and current, chosen again; its key never names another
    // store's row, nor its grid another store's lines.
    XArrayDB lineas;
    // nullopt means the check could not run; false means the row no longer exists.
    const std::optional<bool> hay =
        FilaGuardada(datos, QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Com_ID"), clave);
    bool leido = false;
    if (!hay) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("No se pudieron leer los datos...")), Dlg::vbCritical,
                    QString(), v);
    } else if (!*hay) {
        Dlg::MsgBox(CP01::ComercioBorrado(), Dlg::vbOKOnly, QString(), v);
        quitarDeLista(lista, clave);
    } else if (!CP01::CargarLineas(datos, CP01::TablaDeGrilla(4), clave, lineas)) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al abrir acceder a las actividades...")),
                    Dlg::vbOKOnly, QString(), v);
    } else {
        // Its own box says why it failed.
        leido = datos.CargarControles(v, sql, QStringLiteral("Com"));
    }
    // Com_ID and the grid change only after the controls have loaded, so all three always describe
    // the same store.
    if (leido) {
        poner(v, "Com_ID", QString::number(clave));
        if (enlaces.ponerTabla4) enlaces.ponerTabla4(lineas);
    } else {
        elegirMostrado(v, lista);
    }
    ocultar(enlaces);
    MiModulo::Procesando = false;
}

// ---- Tabs ----------------------------------------------------------------------------

bool vsIndexTab1_TabSwitching(QWidget* v, int p)
{
    // When the filing kind text matches a pattern, only that pattern's page may be entered, and
    // the first matching pattern decides. Example: a kind "Razón Social y Domicilio" matches the
    // first pattern, so moving to page 2 is refused with a message.
    const QString t = texto(v, "Lab_TipoTramite");
    struct Regla {
        const char* patron;
        int pagina;
    };
    for (const Regla r :
         {Regla{"*Razón*Social*", 0}, Regla{"*Domicilio*", 2}, Regla{"*Actividades*", 3}, Regla{"*Otros*datos*", 1}}) {
        if (VB::Like(t, QString::fromUtf8(r.patron), true) && p != r.pagina) {
            Dlg::MsgBox(QStringLiteral("Ud. seleccionó la opción: \r\n") + t, Dlg::vbOKOnly, QString(), v);
            return false;
        }
    }
    return true;
}

void vsIndexTab1_TabSwitched(QWidget* v)
{
    // Page 3 of both tab controls disables print and save. Anywhere else they are enabled again,
    // except under kind 4, where they stay as they were.
    if (pagina(v, "vsIndexTab1") == 3 && pagina(v, "vsIndexTab3") == 3)
        botonesDelTramite(v, false);
    else if (tramite(v) != 4)
        botonesDelTramite(v, true);
}

void vsIndexTab3_TabSwitched(QWidget* v, Estado& estado, const Enlaces& enlaces)
{
    if (pagina(v, "vsIndexTab3") != 3) {
        // Leaving store page 3 enables the buttons again unless the kind is 4.
        if (tramite(v) != 4) botonesDelTramite(v, true);
        return;
    }
    v->repaint();
    // Stores hang on the filing, so an unsaved filing is saved when its stores page opens.
    if (NumeroDe(texto(v, "CP01_ID")) == 0 && enlaces.guardarCP01) enlaces.guardarCP01();
    botonesDelTramite(v, false);
    mostrar(enlaces, QStringLiteral("Cargando datos..."), 0);
    // This load runs only on the first visit, when the field list has not been read yet.
    if (estado.camposComercio.isEmpty()) {
        camposComercio(v, estado);
        const QString sql = QStringLiteral("Select ") + estado.camposComercio +
            QStringLiteral(" From Form_Cp01_Comercios ") + QStringLiteral(" Where Com_ID = -1 ");
        MiModulo::Datos().CargarControles(v, sql, QStringLiteral("Com"));
    }
    auto* lista = listaDe(v);
    // The list is read when it is empty or marked stale, and the store the window shows is chosen
    // in it.
    if (lista && (lista->count() == 0 || estado.listaSinLeer)) {
        estado.sqlComercios = SqlComercios(NumeroDe(texto(v, "CP01_ID")));
        LlenarListaComercios(v, estado, enlaces, NumeroDe(texto(v, "Com_ID")));
    }
    ocultar(enlaces);
}

// ---- Activity grids -----------------------------------------------------------------

QString ReglaFecha(const QString& t, bool* rechazada)
{
    // CompletarFecha completes the typed date. A rejected entry shows the format warning and sets
    // *rechazada; the completed text is returned either way.
    bool malo = false;
    const QString r = Utilidades::CompletarFecha(t, &malo);
    if (malo) Dlg::MsgBox(Utilidades::AvisoFormatoFecha());
    if (rechazada) *rechazada = malo;
    return r;
}

bool RequiereAvisoExento(const QString& codigo, const QString& exento)
{
    bool ok = false;
    // Example: codigo "951500" with exento "5" gives true. An exento of "0" or "abc" gives false
    // whatever the code.
    const double valor = VB::CDbl(exento.trimmed(), &ok);
    if (!ok || valor == 0) return false;
    const double c = VB::Val(codigo);
    return (c >= 951110 && c <= 951927) || (c >= 959111 && c <= 959138);
}

void ConectarGrilla(Grilla* g, int numero)
{
    using namespace Actividades;
    // conActividad is false when the grid has no array or the current row has no activity; copiar
    // writes a value into the grid's array at the current row.
    const auto conActividad = [g] { return g->Array() && ConActividad(*g->Array(), g->Bookmark()); };
    const auto copiar = [g](int col, const QVariant& valor) {
        if (g->Array()) g->Array()->SetValue(g->Bookmark(), col, valor);
    };
    const auto esFecha = [](int c) { return c == Fecha || c == FhCese; };

    QObject::connect(g, &Grilla::KeyPress, g, [=](int& k) {
        // Rows without an activity accept no keys at all.
        if (!conActividad()) {
            k = 0;
            return;
        }
        // Enter (13) is swallowed; in a date column it also completes the typed date.
        if (k == 13) {
            k = 0;
            if (esFecha(g->Col())) g->SetText(ReglaFecha(g->Text()));
            return;
        }
        // Backspace (8) and digits pass unchanged. Any other key, in any column, becomes the first
        // character of the date separator, or '/' when there is none.
        if (k == 8 || (k >= '0' && k <= '9')) return;
        const QString sep = MiModulo::Util().SeparadorFecha();
        k = sep.isEmpty() ? '/' : sep.at(0).unicode();
    });
    QObject::connect(g, &Grilla::KeyDown, g, [](int& tecla, Qt::KeyboardModifiers) {
        // Return and Enter move down to the next row instead.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) tecla = Qt::Key_Down;
    });
    QObject::connect(g, &Grilla::CellTextChanged, g, [=] { copiar(g->Col(), g->Text()); });
    QObject::connect(g, &Grilla::CellChanging, g, [=](int col) {
        // Leaving the Exento column stores its text, or 0 when the row has no activity.
        if (col == Exento) copiar(Exento, conActividad() ? QVariant(g->Text()) : QVariant(0));
    });
    QObject::connect(g, &Grilla::CellValidate, g, [=](bool& cancelar) {
        // An Exento cell in a row without an activity is forced to "0". Every other column goes
        // through the date rule, and a rejected date cancels the edit.
        if (g->Col() == Exento) {
            if (!conActividad()) g->SetText(QStringLiteral("0"));
            return;
        }
        bool rechazada = false;
        const QString t = ReglaFecha(g->Text(), &rechazada);
        if (t != g->Text()) g->SetText(t);
        if (rechazada) cancelar = true;
    });
    QObject::connect(g, &Grilla::CellCommitted, g, [=](int col) {
        if (esFecha(col)) {
            copiar(col, ReglaFecha(g->Text()));
        } else if (col == Exento) {
            // Only grid number 1 gives the exemption warning, and only for the codes
            // RequiereAvisoExento accepts.
            if (numero == 1 && g->Array() && RequiereAvisoExento(Celda(*g->Array(), g->Bookmark(), Codigo), g->Text()))
                Dlg::MsgBox(QStringLiteral(
                                "Ud. deberá complir con los requisitos del artículo 183 inc. \"o\" para estar exento."),
                            Dlg::vbCritical);
            copiar(Exento, conActividad() ? QVariant(g->Text()) : QVariant(0));
        }
    });
    QObject::connect(g, &Grilla::CellEdited, g, [=](int) {
        const int c = g->Col();
        QString t = g->Text();
        if (esFecha(c)) t = ReglaFecha(t);
        // A non-empty Exento cell in a row without an activity becomes "0".
        if (c == Exento && !t.isEmpty() && !conActividad()) t = QStringLiteral("0");
        if (esFecha(c) || c == Exento) copiar(c, t);
        // Grid 1 only: every row's Fecha and FhCese cells that are not valid dates are blanked,
        // then the grid is redrawn.
        if (numero != 1 || !g->Array()) return;
        XArrayDB& a = *g->Array();
        for (int f = a.LowerBound(1); f <= a.UpperBound(1); ++f)
            for (int col : {int(Fecha), int(FhCese)})
                if (const QString v = Celda(a, f, col); !v.isEmpty() && !VB::IsDate(v)) a.SetValue(f, col, QString());
        g->Refresh();
    });
}

} // namespace AperturasCP01
