#include "EsperaEnVentana.h"

#include "AvisoEnPantalla.h"
#include "BaseTemporal.h"
#include "DiscoConFallas.h"
#include "EventosX.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/Ventana.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace EsperaEnVentana {

namespace {

// The connection's wait for the time of a row, as it was afterwards.
class Plazo {
public:
    Plazo(BaseTemporal& base, int ms) : db_(base.Datos().Manejador()), antes_(EsperaDatos::Plazo(db_))
    {
        EsperaDatos::FijarPlazo(db_, ms);
    }
    ~Plazo() { EsperaDatos::FijarPlazo(db_, antes_); }
    Plazo(const Plazo&) = delete;
    Plazo& operator=(const Plazo&) = delete;

private:
    sqlite3* db_;
    int antes_;
};

// The pointer over `w`, as the hand leaves it there before it acts: the
// hourglass is told where the pointer is.
void punteroSobre(QWidget* w)
{
    const QPoint centro = w->mapToGlobal(w->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(centro.x()), QString::number(centro.y())});
    QGuiApplication::sync();
    QApplication::processEvents();
}

// The action under a hold, watched on the screen; the hold is let go once
// the notice shows or `sueltaMs` after the action begins (never, when
// negative). How long the action took.
qint64 bajoBloqueo(const AccionConEspera& a, const QString& archivo, int sueltaMs)
{
    QWidget* v = a.ventana();
    QWidget* detras = a.detras ? a.detras() : nullptr;
    punteroSobre(v);
    AvisoEnPantalla aviso(v);
    EXPECT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
    if (detras) aviso.Tambien(detras);
    BloqueoExterno otro(archivo, a.lectura);
    EXPECT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    if (!otro.Tomado()) return -1;
    if (sueltaMs >= 0) {
        otro.SoltarEn(sueltaMs);
        aviso.Vigilar([&otro] { otro.Soltar(); });
    } else {
        aviso.Vigilar();
    }
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(a.hacer());
    const qint64 duro = reloj.elapsed();
    aviso.Terminar();
    EXPECT_TRUE(aviso.Visto());
    EXPECT_TRUE(aviso.Reloj());
    if (detras) {
        EXPECT_TRUE(aviso.Entera(detras));
    }
    EXPECT_FALSE(EsperaDatos::Esperando());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass stayed";
    return duro;
}

// The row, its wait set to `plazo` by `fijar`.
void probar(const AccionConEspera& a, const QString& archivo, int plazo, const std::function<void(int ms)>& fijar)
{
    fijar(plazo);
    SCOPED_TRACE(a.nombre);
    {
        SCOPED_TRACE("held past the wait");
        if (a.antes) a.antes();
        const QString antes = a.estado ? a.estado() : QString();
        const qint64 duro = bajoBloqueo(a, archivo, -1);
        // One wait for the whole action, whichever statement meets the lock.
        EXPECT_GE(duro, plazo) << "it did not wait for the file";
        EXPECT_LT(duro, plazo * 3 / 2 + 2000) << "it waited more than once";
        a.fallida();
        if (a.estado) {
            EXPECT_EQ(a.estado(), antes);
        }
    }
    {
        SCOPED_TRACE("held for a moment");
        // Let go after a moment, the action must go through within its wait: a
        // generous one, so that a busy machine, slow to show the notice and to
        // finish the action, does not make it run out first.
        fijar(kPlazoPropio);
        if (a.antes) a.antes();
        const qint64 duro = bajoBloqueo(a, archivo, kSuelta);
        EXPECT_LT(duro, kPlazoPropio) << "it did not go through once the file was let go";
        a.hecha();
    }
}

} // namespace

void Probar(const AccionConEspera& a, BaseTemporal& base)
{
    const int plazo = a.plazoPropio ? kPlazoPropio : kPlazoCorto;
    Plazo p(base, plazo);
    sqlite3* db = base.Datos().Manejador();
    probar(a, base.Archivo(), plazo, [db](int ms) { EsperaDatos::FijarPlazo(db, ms); });
}

void Probar(const AccionConEspera& a, const QString& archivo, const std::function<void(int ms)>& plazo)
{
    const int ms = a.plazoPropio ? kPlazoPropio : kPlazoCorto;
    probar(a, archivo, ms, plazo);
    plazo(0);
}

QString Filas(BaseTemporal& base, const QStringList& tablas)
{
    QStringList t;
    for (const QString& tabla : tablas) {
        t << tabla;
        for (const QVariantList& fila : base.Crudo().Filas(QStringLiteral("SELECT * FROM ") + tabla)) {
            QStringList celdas;
            for (const QVariant& v : fila) celdas << v.toString();
            t << celdas.join(QLatin1Char('|'));
        }
    }
    return t.join(QLatin1Char('\n'));
}

void MostrarPagina(QWidget* control)
{
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr) {
            tabs->setTabVisible(tabs->indexOf(w), true);
            tabs->setCurrentWidget(w);
        }
    }
    QApplication::processEvents();
}

void Teclear(QLineEdit* caja, const QString& texto, bool salir)
{
    MostrarPagina(caja);
    ASSERT_TRUE(EventosX::Enfocar(caja));
    caja->selectAll();
    ASSERT_TRUE(EventosX::Escribir(texto));
    if (salir) {
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    }
}

::testing::AssertionResult Dijo(const Dlg::Guion& guion, const QString& texto)
{
    const QStringList m = guion.Mensajes();
    for (const QString& t : m)
        if (t.startsWith(texto) && t.contains(MotivoFalla::kBloqueo)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the boxes said: " << m.join(QStringLiteral(" | ")).toStdString();
}

} // namespace EsperaEnVentana
