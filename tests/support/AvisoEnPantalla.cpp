#include "support/AvisoEnPantalla.h"

#include "support/EventosX.h"
#include "platform/EsperaDatos.h"
#include "platform/PintarAhora.h"
#include "platform/Ventana.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace {

// Between two pictures.
constexpr int kPasoMs = 40;
// A pixel of the text or frame differs from the background by more than this
// (the sum of the three channels), and a pixel on the screen is the one drawn
// when it differs by no more than kIgual.
constexpr int kTinta = 90;
constexpr int kIgual = 48;
// The share of the text's pixels, and of the background's, that must match.
constexpr double kCoinciden = 0.9;

int distancia(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// An X connection of the calling thread's own, to the display the program uses.
class ConexionX {
public:
    ConexionX()
    {
        int pantalla = 0;
        c_ = xcb_connect(qgetenv("DISPLAY").constData(), &pantalla);
        if (xcb_connection_has_error(c_)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < pantalla && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) return;
        raiz_ = it.data->root;
        area_ = QRect(0, 0, it.data->width_in_pixels, it.data->height_in_pixels);
    }
    ~ConexionX() { xcb_disconnect(c_); }
    ConexionX(const ConexionX&) = delete;
    ConexionX& operator=(const ConexionX&) = delete;
    bool Valida() const { return raiz_ != 0; }
    xcb_connection_t* c() const { return c_; }

    // Where the inside of window `w` lies on the screen now, as the server
    // has it (a window manager may have placed it since Qt last heard);
    // `otro` when the server cannot tell.
    QPoint Origen(xcb_window_t w, const QPoint& otro) const
    {
        if (!Valida() || !w) return otro;
        xcb_translate_coordinates_reply_t* r =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, raiz_, 0, 0), nullptr);
        if (!r) return otro;
        const QPoint p(r->dst_x, r->dst_y);
        std::free(r);
        return p;
    }

    // Where a window of the program lies on the screen with the frame a
    // window manager put around it: its ancestor just below the root, as the
    // server has it (Qt learns the frame's size only later, by an event).
    QRect Marco(xcb_window_t w) const
    {
        for (int nivel = 0; Valida() && w && nivel < 16; ++nivel) {
            xcb_query_tree_reply_t* arbol = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!arbol) break;
            const xcb_window_t padre = arbol->parent;
            std::free(arbol);
            if (padre != raiz_) {
                w = padre;
                continue;
            }
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
            if (!g) break;
            const int borde = g->border_width;
            const QRect r(g->x, g->y, g->width + 2 * borde, g->height + 2 * borde);
            std::free(g);
            return r;
        }
        return QRect();
    }

    // What the screen shows in `r` (global coordinates); parts off the screen are black.
    QImage Foto(const QRect& r) const
    {
        QImage img(r.size(), QImage::Format_RGB32);
        img.fill(Qt::black);
        const QRect v = r & area_;
        if (!Valida() || v.isEmpty()) return img;
        xcb_get_image_reply_t* rep =
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, raiz_, int16_t(v.x()), int16_t(v.y()),
                                              uint16_t(v.width()), uint16_t(v.height()), ~0u),
                                nullptr);
        if (!rep) return QImage();
        // A 24-bit screen sends 32 bits a pixel, in this machine's byte order: Qt's RGB32.
        const int largo = xcb_get_image_data_length(rep);
        if (rep->depth != 24 || largo != v.width() * v.height() * 4) {
            std::free(rep);
            return QImage();
        }
        const QImage trozo(xcb_get_image_data(rep), v.width(), v.height(), v.width() * 4, QImage::Format_RGB32);
        for (int y = 0; y < v.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(trozo.constScanLine(y)), v.width(),
                        reinterpret_cast<QRgb*>(img.scanLine(y + v.y() - r.y())) + (v.x() - r.x()));
        std::free(rep);
        return img;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t raiz_ = 0;
    QRect area_;
};

// The pointer the X server shows, through the XFIXES extension. Its library
// is loaded by name: Qt's X platform itself needs it, and no header of it is
// required to build the tests.
struct Puntero {
    bool leido = false;
    int ancho = 0, alto = 0, xHot = 0, yHot = 0;
    std::vector<uint32_t> pixeles;
    bool operator==(const Puntero& o) const
    {
        return leido && o.leido && ancho == o.ancho && alto == o.alto && pixeles == o.pixeles;
    }
    // An animated pointer (the wait cursor of a theme) shows one of its
    // pictures at a time; they share their size and their hot spot.
    bool MismaForma(const Puntero& o) const
    {
        return leido && o.leido && ancho == o.ancho && alto == o.alto && xHot == o.xHot && yHot == o.yHot;
    }
};

Puntero punteroDe(xcb_connection_t* c)
{
    struct Galleta {
        unsigned int secuencia;
    };
    struct RespuestaVersion {
        uint8_t tipo, relleno;
        uint16_t secuencia;
        uint32_t largo, mayor, menor;
        uint8_t relleno2[16];
    };
    struct RespuestaImagen {
        uint8_t tipo, relleno;
        uint16_t secuencia;
        uint32_t largo;
        int16_t x, y;
        uint16_t ancho, alto, xhot, yhot;
        uint32_t serie;
        uint8_t relleno2[8];
    };
    using Version = Galleta (*)(xcb_connection_t*, uint32_t, uint32_t);
    using VersionR = RespuestaVersion* (*)(xcb_connection_t*, Galleta, xcb_generic_error_t**);
    using Imagen = Galleta (*)(xcb_connection_t*);
    using ImagenR = RespuestaImagen* (*)(xcb_connection_t*, Galleta, xcb_generic_error_t**);
    static void* lib = dlopen("libxcb-xfixes.so.0", RTLD_NOW | RTLD_LOCAL);
    Puntero p;
    if (!lib) return p;
    static const auto version = reinterpret_cast<Version>(dlsym(lib, "xcb_xfixes_query_version"));
    static const auto versionR = reinterpret_cast<VersionR>(dlsym(lib, "xcb_xfixes_query_version_reply"));
    static const auto imagen = reinterpret_cast<Imagen>(dlsym(lib, "xcb_xfixes_get_cursor_image"));
    static const auto imagenR = reinterpret_cast<ImagenR>(dlsym(lib, "xcb_xfixes_get_cursor_image_reply"));
    if (!version || !versionR || !imagen || !imagenR) return p;
    // The extension answers a client only once it has said its version.
    std::free(versionR(c, version(c, 4, 0), nullptr));
    RespuestaImagen* r = imagenR(c, imagen(c), nullptr);
    if (!r) return p;
    p.leido = true;
    p.ancho = r->ancho;
    p.alto = r->alto;
    p.xHot = r->xhot;
    p.yHot = r->yhot;
    const auto* px = reinterpret_cast<const uint32_t*>(r + 1);
    p.pixeles.assign(px, px + size_t(p.ancho) * p.alto);
    std::free(r);
    return p;
}

// How much of a picture of the notice's place looks as the notice drawn.
struct Parecido {
    qint64 tinta = 0, tintaIgual = 0, fondo = 0, fondoIgual = 0;
    bool Muestra() const { return tinta >= 20 && tintaIgual >= kCoinciden * tinta && fondoIgual >= kCoinciden * fondo; }
    QString Texto() const
    {
        return QStringLiteral("%1 of %2 text pixels and %3 of %4 background pixels as drawn")
            .arg(tintaIgual)
            .arg(tinta)
            .arg(fondoIgual)
            .arg(fondo);
    }
};

QRgb colorMasComun(const QImage& img)
{
    std::map<QRgb, int> cuenta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++cuenta[img.pixel(x, y)];
    return std::max_element(cuenta.begin(), cuenta.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

Parecido comparar(const QImage& esperado, QRgb fondo, const QImage& pantalla)
{
    Parecido p;
    if (pantalla.size() != esperado.size()) return p;
    for (int y = 0; y < esperado.height(); ++y)
        for (int x = 0; x < esperado.width(); ++x) {
            const QRgb e = esperado.pixel(x, y);
            const bool igual = distancia(e, pantalla.pixel(x, y)) <= kIgual;
            if (distancia(e, fondo) > kTinta) {
                ++p.tinta;
                p.tintaIgual += igual;
            } else {
                ++p.fondo;
                p.fondoIgual += igual;
            }
        }
    return p;
}

QString nombreDeLaPrueba()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString n = info
        ? QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name())
        : QCoreApplication::applicationName();
    for (QChar& c : n)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_')) c = QLatin1Char('_');
    return n;
}

// Saves the pictures of a failed check beside the other reports of real-X tests.
QString guardar(const std::vector<std::pair<QString, QImage>>& fotos)
{
    static int veces = 0;
    const QDir carpeta(QDir::current().filePath(QStringLiteral("fallas_x")));
    carpeta.mkpath(QStringLiteral("."));
    const QString prefijo =
        QStringLiteral("%1-%2-aviso%3").arg(nombreDeLaPrueba()).arg(QCoreApplication::applicationPid()).arg(++veces);
    QStringList hechos;
    for (const auto& [nombre, foto] : fotos) {
        if (foto.isNull()) continue;
        const QString archivo = carpeta.filePath(prefijo + QLatin1Char('-') + nombre + QStringLiteral(".png"));
        if (foto.save(archivo)) hechos << archivo;
    }
    return hechos.isEmpty() ? QStringLiteral("(no picture could be saved)")
                            : QStringLiteral("pictures: ") + hechos.join(QStringLiteral(", "));
}

QRect enPantalla(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

} // namespace

struct AvisoEnPantalla::Datos {
    QPointer<QWidget> ventana;
    QString error;
    QRect lugar; // in the window
    QImage esperado; // the notice's place as the window draws it
    QString texto; // the notice
    QRgb fondo = 0;
    Puntero reloj, flecha; // Qt's wait cursor and the ordinary one, as the server shows them

    struct Mirada {
        QPointer<QWidget> ventana;
        QString nombre;
        QRect global; // its area on the screen
        QImage propia; // as it draws itself when the watch begins
        QRegion tapada; // covered by other windows then, or the notice (its own coordinates)
        QImage antes, durante;
    };
    std::vector<Mirada> miradas; // the window first

    std::thread hilo;
    std::mutex m;
    std::condition_variable cv;
    bool parar = false;
    std::atomic<bool> visto = false;
    bool vigilada = false;
    qint64 vistoA = -1, vistoHasta = -1;
    Parecido primero, mejor;
    QImage ultima; // the last picture of the notice's place
    Puntero punteroDurante, punteroSinReloj;
    bool punteroVisto = false;
    qint64 sinRelojA = -1; // the first look that showed the notice under another pointer
    std::atomic<int> vistazos = 0; // pictures taken so far
    QString errorHilo;
};

AvisoEnPantalla::AvisoEnPantalla(QWidget* ventana) : AvisoEnPantalla(ventana, QString()) {}

AvisoEnPantalla::AvisoEnPantalla(QWidget* ventana, const QString& mensaje, bool falla)
    : d(std::make_unique<Datos>())
{
    d->ventana = ventana;
    d->texto = mensaje.isEmpty() ? EsperaDatos::Aviso() : mensaje;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        d->error = QStringLiteral("no real X server (platform %1)").arg(QGuiApplication::platformName());
        return;
    }
    if (!ventana || !ventana->isVisible()) {
        d->error = QStringLiteral("the window is not shown");
        return;
    }
    if (mensaje.isEmpty()) {
        auto* conAviso = dynamic_cast<EsperaDatos::ConAviso*>(ventana);
        if (!conAviso) {
            d->error = QStringLiteral("the window shows no notice of a wait");
            return;
        }
        // The notice as the wait shows it, drawn off the screen and taken back
        // before anything is painted.
        conAviso->AvisarEspera(EsperaDatos::Aviso());
        QWidget* control = conAviso->ControlAvisoEspera();
        d->lugar = QRect(control->mapTo(ventana, QPoint(0, 0)), control->size()) & ventana->rect();
        d->esperado = ventana->grab(d->lugar).toImage().convertToFormat(QImage::Format_RGB32);
        conAviso->QuitarAvisoEspera();
    } else {
        auto* v = qobject_cast<Ventana*>(ventana);
        if (!v) {
            d->error = QStringLiteral("the window has no notice strip");
            return;
        }
        // The window's own notice, as it shows it; the screen is then drawn
        // without it again (showing it may have put it there already).
        if (falla)
            v->MostrarFalla(mensaje);
        else
            v->MostrarMensaje(mensaje, 0);
        QWidget* control = v->Mensaje();
        d->lugar = QRect(control->mapTo(ventana, QPoint(0, 0)), control->size()) & ventana->rect();
        d->esperado = ventana->grab(d->lugar).toImage().convertToFormat(QImage::Format_RGB32);
        v->OcultarMensaje();
        PintarAhora(ventana);
        QApplication::processEvents();
    }
    if (d->lugar.isEmpty() || d->esperado.size() != d->lugar.size()) {
        d->error = QStringLiteral("the notice has no place in the window");
        return;
    }
    d->fondo = colorMasComun(d->esperado);

    // The wait cursor as the server shows it, where the pointer is now.
    ConexionX x;
    if (!x.Valida()) {
        d->error = QStringLiteral("no X connection of its own to the display");
        return;
    }
    QGuiApplication::sync();
    d->flecha = punteroDe(x.c());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::sync();
    // The server may show it a moment later (a theme's pointer is loaded first).
    QElapsedTimer espera;
    espera.start();
    do {
        d->reloj = punteroDe(x.c());
    } while ((d->reloj.ancho <= 1 || d->reloj == d->flecha) && espera.elapsed() < 2000 && (QThread::msleep(20), true));
    QGuiApplication::restoreOverrideCursor();
    QGuiApplication::sync();
    d->miradas.push_back({ventana, ventana->objectName(), {}, {}, {}, {}, {}});
}

AvisoEnPantalla::~AvisoEnPantalla() { Terminar(); }

bool AvisoEnPantalla::Valido() const { return d->error.isEmpty(); }
QString AvisoEnPantalla::Error() const { return d->error; }
QRect AvisoEnPantalla::Lugar() const { return d->lugar; }

void AvisoEnPantalla::Tambien(QWidget* otra)
{
    if (otra && !d->vigilada) d->miradas.push_back({otra->window(), otra->window()->objectName(), {}, {}, {}, {}, {}});
}

void AvisoEnPantalla::Vigilar(std::function<void()> alVerlo, int msMax)
{
    if (!Valido() || d->vigilada) return;
    d->vigilada = true;
    // Each window as it draws itself now, and what of it other windows cover.
    QGuiApplication::sync();
    const ConexionX x;
    for (Datos::Mirada& mi : d->miradas) {
        QWidget* w = mi.ventana;
        if (!w || !w->isVisible()) continue;
        mi.global = enPantalla(w);
        mi.propia = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QWidget* o : QApplication::topLevelWidgets()) {
            if (o == w || !o->isVisible()) continue;
            const QRect marco = x.Marco(xcb_window_t(o->winId()));
            mi.tapada += (marco.isValid() ? marco : o->frameGeometry()).translated(-mi.global.topLeft());
        }
        if (w == d->ventana) mi.tapada += d->lugar;
        // Taken here, before the action: a thread may start late on a busy machine.
        mi.antes = x.Foto(mi.global);
    }
    const QRect lugar = d->lugar.translated(d->miradas.front().global.topLeft());
    d->primero = comparar(d->esperado, d->fondo, x.Foto(lugar));
    // The notice's place follows the window: one just shown may be placed by
    // a window manager only after the watch began.
    const auto id = xcb_window_t(d->ventana->winId());
    d->hilo = std::thread([this, lugarInicial = lugar, id, alVerlo = std::move(alVerlo), msMax] {
        ConexionX x;
        QElapsedTimer reloj;
        reloj.start();
        // The window watched where it is now; the others where they were.
        auto fotos = [&] {
            for (Datos::Mirada& mi : d->miradas)
                if (mi.global.isValid())
                    mi.durante = x.Foto(&mi == &d->miradas.front()
                                            ? QRect(x.Origen(id, mi.global.topLeft()), mi.global.size())
                                            : mi.global);
        };
        std::unique_lock<std::mutex> l(d->m);
        if (!x.Valida()) {
            d->errorHilo = QStringLiteral("the watching thread has no X connection");
            return;
        }
        bool avisado = false;
        while (!d->parar && reloj.elapsed() < msMax) {
            l.unlock();
            const QRect lugar = d->lugar.translated(x.Origen(id, lugarInicial.topLeft() - d->lugar.topLeft()));
            const QImage foto = x.Foto(lugar);
            const Parecido p = comparar(d->esperado, d->fondo, foto);
            const qint64 ahora = reloj.elapsed();
            // The pointer while the notice shows, until it is known: the
            // picture and the pointer taken in one look, the server serving
            // no other client between them, so that they tell one moment (the
            // program may end the wait, and take both away, between two
            // requests of a slow test). For a moment after a window's pointer
            // changes the server may show none (1x1) while it loads a
            // theme's: the next look tells then.
            // Every look while it shows, not only the first: the notice must
            // not outlive the hourglass either.
            Puntero puntero;
            bool mirado = false;
            if (p.Muestra()) {
                xcb_grab_server(x.c());
                const QImage otra = x.Foto(lugar);
                puntero = punteroDe(x.c());
                xcb_ungrab_server(x.c());
                xcb_flush(x.c());
                mirado = comparar(d->esperado, d->fondo, otra).Muestra() && puntero.leido && puntero.ancho > 1;
            }
            l.lock();
            ++d->vistazos;
            if (p.tintaIgual > d->mejor.tintaIgual) d->mejor = p;
            d->ultima = foto;
            if (p.Muestra()) {
                if (d->vistoA < 0) d->vistoA = ahora;
                d->vistoHasta = ahora;
                fotos();
                if (mirado) {
                    if (!d->punteroVisto) d->punteroDurante = puntero;
                    d->punteroVisto = true;
                    if (!(puntero.MismaForma(d->reloj) && !(puntero == d->flecha)) && d->sinRelojA < 0) {
                        d->punteroSinReloj = puntero;
                        d->sinRelojA = ahora;
                    }
                }
                d->visto = true;
                // `alVerlo` may end the wait: only once the pointer is known,
                // or has not been for seconds.
                if (!avisado && alVerlo && (d->punteroVisto || ahora - d->vistoA > 3000)) {
                    avisado = true;
                    l.unlock();
                    alVerlo();
                    l.lock();
                }
            }
            d->cv.wait_for(l, std::chrono::milliseconds(kPasoMs), [this] { return d->parar; });
        }
    });
}

bool AvisoEnPantalla::YaVisto() const { return d->visto; }
int AvisoEnPantalla::Miradas() const { return d->vistazos; }

void AvisoEnPantalla::Terminar()
{
    {
        std::lock_guard<std::mutex> l(d->m);
        d->parar = true;
    }
    d->cv.notify_all();
    if (d->hilo.joinable()) d->hilo.join();
}

qint64 AvisoEnPantalla::VistoA() const { return d->vistoA; }
qint64 AvisoEnPantalla::VistoHasta() const { return d->vistoHasta; }
QImage AvisoEnPantalla::Antes() const { return d->miradas.empty() ? QImage() : d->miradas.front().antes; }
QImage AvisoEnPantalla::Durante() const { return d->miradas.empty() ? QImage() : d->miradas.front().durante; }

::testing::AssertionResult AvisoEnPantalla::Visto() const
{
    if (!Valido()) return ::testing::AssertionFailure() << d->error.toStdString();
    if (!d->errorHilo.isEmpty()) return ::testing::AssertionFailure() << d->errorHilo.toStdString();
    if (!d->vigilada) return ::testing::AssertionFailure() << "the screen was not watched (Vigilar)";
    if (d->primero.Muestra())
        return ::testing::AssertionFailure()
            << "the notice's place showed it already when the watch began, so its showing tells nothing ("
            << d->primero.Texto().toStdString() << ")";
    if (d->vistoA >= 0) return ::testing::AssertionSuccess();
    const Datos::Mirada& mi = d->miradas.front();
    return ::testing::AssertionFailure() << "the notice \"" << d->texto.toStdString()
                                         << "\" never showed on the screen in " << mi.nombre.toStdString() << " at "
                                         << d->lugar.x() << "," << d->lugar.y() << " " << d->lugar.width() << "x"
                                         << d->lugar.height() << "; the best picture had "
                                         << d->mejor.Texto().toStdString() << "; "
                                         << guardar({{QStringLiteral("antes"), mi.antes},
                                                     {QStringLiteral("esperado"), d->esperado},
                                                     {QStringLiteral("ultima"), d->ultima}})
                                                .toStdString();
}

::testing::AssertionResult AvisoEnPantalla::Reloj() const
{
    if (!Valido()) return ::testing::AssertionFailure() << d->error.toStdString();
    if (!d->reloj.leido || !d->flecha.leido)
        return ::testing::AssertionFailure() << "the X server's pointer could not be read (XFIXES)";
    if (d->reloj.MismaForma(d->flecha))
        return ::testing::AssertionFailure()
            << "the wait cursor and the ordinary one look alike where the pointer was: is it over the program's "
               "windows?";
    if (d->vistoA < 0) return ::testing::AssertionFailure() << "the notice never showed";
    if (!d->punteroVisto)
        return ::testing::AssertionFailure()
            << "the pointer could not be read in one look with the notice on the screen";
    if (d->sinRelojA < 0) return ::testing::AssertionSuccess();
    const auto forma = [](const Puntero& p) {
        return QStringLiteral("%1x%2 at %3,%4").arg(p.ancho).arg(p.alto).arg(p.xHot).arg(p.yHot).toStdString();
    };
    const Puntero& visto = d->punteroSinReloj;
    return ::testing::AssertionFailure() << "while the notice showed, the pointer on the screen was not the hourglass"
                                         << (visto == d->flecha ? " (it was the ordinary pointer)" : "") << ", "
                                         << d->sinRelojA << " ms into the watch (the notice first seen at " << d->vistoA
                                         << " ms, last at " << d->vistoHasta << " ms): " << forma(visto)
                                         << ", the hourglass " << forma(d->reloj) << ", the ordinary one "
                                         << forma(d->flecha);
}

::testing::AssertionResult AvisoEnPantalla::Entera(QWidget* ventana) const
{
    if (!Valido()) return ::testing::AssertionFailure() << d->error.toStdString();
    const auto it = std::find_if(d->miradas.begin(), d->miradas.end(),
                                 [&](const Datos::Mirada& mi) { return ventana && mi.ventana == ventana->window(); });
    if (it == d->miradas.end()) return ::testing::AssertionFailure() << "that window was not watched (Tambien)";
    if (d->vistoA < 0) return ::testing::AssertionFailure() << "the notice never showed";
    const Datos::Mirada& mi = *it;
    if (mi.durante.size() != mi.propia.size()) return ::testing::AssertionFailure() << "no picture of the window";
    qint64 vistos = 0, distintos = 0;
    for (int y = 0; y < mi.propia.height(); ++y)
        for (int x = 0; x < mi.propia.width(); ++x) {
            if (mi.tapada.contains(QPoint(x, y))) continue;
            ++vistos;
            distintos += distancia(mi.propia.pixel(x, y), mi.durante.pixel(x, y)) > kIgual;
        }
    // Text drawn anew may differ by a few pixels (a caret, a highlight); a
    // window not drawn differs wholly.
    if (vistos > 0 && distintos <= vistos / 50) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << distintos << " of " << vistos << " pixels of " << mi.nombre.toStdString()
        << " on the screen differ from the window as it draws itself; "
        << guardar({{QStringLiteral("durante"), mi.durante}, {QStringLiteral("propia"), mi.propia}}).toStdString();
}

::testing::AssertionResult EnPantalla(QWidget* control, int msMax)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return ::testing::AssertionFailure() << "no real X server";
    if (!control || !control->isVisible()) return ::testing::AssertionFailure() << "the control is not shown";
    const ConexionX x;
    if (!x.Valida()) return ::testing::AssertionFailure() << "no X connection of its own to the display";
    const QImage propia = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb fondo = colorMasComun(propia);
    QElapsedTimer reloj;
    reloj.start();
    Parecido p;
    QImage foto;
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QGuiApplication::sync();
        foto = x.Foto(enPantalla(control));
        p = comparar(propia, fondo, foto);
        if (p.Muestra()) return ::testing::AssertionSuccess();
        QThread::msleep(20);
    } while (reloj.elapsed() < msMax);
    return ::testing::AssertionFailure() << control->objectName().toStdString()
                                         << " is not on the screen as it draws itself: " << p.Texto().toStdString()
                                         << "; "
                                         << guardar({{QStringLiteral("propia"), propia}, {QStringLiteral("pantalla"), foto}})
                                                .toStdString();
}

void ResponderViendo(CajaVista& vista)
{
    EventosX::ResponderCaja({QStringLiteral("Return")}, EventosX::kEspera, [&vista] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* texto = caja ? caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!texto) return;
        vista.texto = texto->text();
        const ::testing::AssertionResult r = EnPantalla(texto);
        vista.aLaVista = r;
        vista.porQue = r.message();
    });
}
