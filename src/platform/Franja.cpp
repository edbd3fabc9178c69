#include "platform/Franja.h"

#include "platform/PintarAhora.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <chrono>

namespace {

const QString kNombre = QStringLiteral("Mensaje");

// A one-line notice fits this; a longer one widens the strip.
constexpr QSize kTamanoInicial(320, 30);

// Input stamps older than this are not read as times of this machine's clock
// (a wait on a lock lasts about 30 s).
constexpr quint32 kPlausible = 2u * 60u * 1000u;
// A gesture stamped this much before the failure appeared was waiting for the window.
constexpr quint32 kHolgura = 20u;

// Milliseconds of the monotonic clock. An X server on this machine stamps its
// input events with the same clock (ms, 32 bits).
qint64 relojMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool enDiseno(const QLayout* l, const QWidget* w)
{
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w || enDiseno(item->layout(), w)) return true;
    }
    return false;
}

void quitarDeDiseno(QLayout* l, QWidget* w)
{
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w) {
            delete l->takeAt(i);
            l->invalidate();
            return;
        }
        quitarDeDiseno(item->layout(), w);
    }
}

// Room a label needs around its longest line.
int holgura(const QLabel* l)
{
    const QFontMetrics fm(l->font());
    const QMargins m = l->contentsMargins();
    return m.left() + m.right() + 2 * l->margin() + std::max(l->indent(), 0) + 2 * fm.averageCharWidth();
}

int lineaMasLarga(const QLabel* l, const QString& texto)
{
    const QFontMetrics fm(l->font());
    int largo = 0;
    for (const QString& linea : texto.split(QLatin1Char('\n'))) largo = std::max(largo, fm.horizontalAdvance(linea));
    return largo;
}

QRect dentroDe(QRect r, const QRect& area)
{
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

} // namespace

Franja::Franja(QWidget* ventana) : ventana_(ventana) {}

QLabel* Franja::etiqueta() { return qobject_cast<QLabel*>(Control()); }

QWidget* Franja::Control()
{
    QWidget* m = ventana_->findChild<QWidget*>(kNombre);
    if (!m) {
        auto* l = new QLabel(ventana_);
        l->setObjectName(kNombre);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->resize(kTamanoInicial);
        l->hide();
        m = l;
        poner(m, Lugar());
    }
    if (m->property("FranjaLista").toBool()) return m;
    m->setProperty("FranjaLista", true);
    // It stands over the other controls, so it is the window's own child and
    // no layout gives it a row.
    if (m->parentWidget() != ventana_) {
        const bool visible = m->isVisibleTo(m->parentWidget());
        m->setParent(ventana_);
        m->setVisible(visible);
    }
    if (enDiseno(ventana_->layout(), m)) quitarDeDiseno(ventana_->layout(), m);
    // Filled: nothing behind it shows through.
    m->setBackgroundRole(QPalette::Window);
    m->setAutoFillBackground(true);
    QPalette p = m->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QColor c = p.color(grupo, QPalette::Window);
        c.setAlpha(255);
        p.setColor(grupo, QPalette::Window, c);
    }
    m->setPalette(p);
    return m;
}

void Franja::CentrarEn(QWidget* zona)
{
    zona_ = zona;
    fijo_ = QRect();
}

void Franja::FijarLugar(const QRect& lugar)
{
    QWidget* m = Control();
    fijo_ = lugar;
    zona_.clear();
    propio_ = lugar.size();
    poner(m, lugar);
}

QRect Franja::Lugar()
{
    QWidget* m = Control();
    const QRect area = ventana_->rect();
    QPoint centro = area.center();
    if (fijo_.isValid())
        centro = fijo_.center();
    else if (zona_ && zona_->window() == ventana_)
        centro = QRect(zona_->mapTo(ventana_, QPoint(0, 0)), zona_->size()).center();
    QRect r(QPoint(0, 0), propio(m).boundedTo(area.size()));
    r.moveCenter(centro);
    return dentroDe(r, area);
}

// The size the window gave the strip (or it was made with): any size but the
// one this class last set. A strip the window moved itself stands where the
// window put it.
QSize Franja::propio(const QWidget* m)
{
    if (m->geometry() != puesto_) {
        if (puesto_.isValid() && m->pos() != puesto_.topLeft()) {
            fijo_ = m->geometry();
            zona_.clear();
        }
        propio_ = m->size();
        puesto_ = m->geometry();
    }
    return propio_;
}

void Franja::poner(QWidget* m, const QRect& r)
{
    m->setGeometry(r);
    puesto_ = r;
}

// The strip's own size, widened (and made taller) for a longer notice, at its place.
void Franja::colocar(QLabel* l, const QString& texto)
{
    const QRect area = ventana_->rect();
    const QFontMetrics fm(l->font());
    const int lineas = int(texto.count(QLatin1Char('\n'))) + 1;
    const QMargins mg = l->contentsMargins();
    QSize s = propio(l);
    s.setWidth(std::max(s.width(), lineaMasLarga(l, texto) + holgura(l)));
    s.setHeight(std::max(s.height(), lineas * fm.lineSpacing() + mg.top() + mg.bottom() + 2 * l->margin() + 4));
    s = s.boundedTo(area.size());
    QRect r(QPoint(0, 0), s);
    r.moveCenter(Lugar().center());
    poner(l, dentroDe(r, area));
}

void Franja::Mostrar(const QString& texto)
{
    devolver();
    QWidget* m = Control();
    if (auto* l = qobject_cast<QLabel*>(m)) {
        l->setText(texto);
        colocar(l, texto);
    } else {
        m->setProperty("text", texto);
    }
    m->setVisible(true);
    m->raise();
    // A notice put up before work that runs no events ("Cargando Datos...",
    // "Actualizando...") is on the screen while that work goes on.
    PintarAhora(ventana_);
}

void Franja::MostrarFalla(const QString& texto)
{
    devolver();
    QWidget* m = Control();
    // A label breaks lines at "\n" only; the windows' texts use "\r\n".
    const QString t = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* l = qobject_cast<QLabel*>(m)) {
        l->setText(t);
        colocar(l, t);
        falla_.ajuste = l->wordWrap();
        l->setWordWrap(true);
        // Wider than the notice's place where the text needs it, as tall as
        // the wrapped text, around the same centre, inside the window.
        const QRect antes = l->geometry();
        const QRect area = ventana_->rect();
        const int ancho = std::min(std::max(antes.width(), lineaMasLarga(l, t) + holgura(l)), area.width());
        const int alto = std::min(std::max(antes.height(), l->heightForWidth(ancho)), area.height());
        QRect r(0, 0, ancho, alto);
        r.moveCenter(antes.center());
        r = dentroDe(r, area);
        // Off the buttons: the one the user presses next stays in sight.
        QList<QRect> botones;
        for (QAbstractButton* b : ventana_->findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
            if (b->window() != ventana_ || !b->isVisibleTo(ventana_) || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            botones << QRect(b->mapTo(ventana_, QPoint(0, 0)), b->size());
        }
        const auto libre = [&](const QRect& x) {
            return std::none_of(botones.begin(), botones.end(), [&](const QRect& b) { return b.intersects(x); });
        };
        if (!libre(r)) {
            for (int d = 1; d <= area.height(); ++d) {
                const QRect arriba = r.translated(0, -d), abajo = r.translated(0, d);
                if (area.contains(arriba) && libre(arriba)) {
                    r = arriba;
                    break;
                }
                if (area.contains(abajo) && libre(abajo)) {
                    r = abajo;
                    break;
                }
                if (!area.contains(arriba) && !area.contains(abajo)) break;
            }
        }
        poner(l, r);
    } else {
        m->setProperty("text", t);
    }
    falla_.visible = true;
    falla_.desde = relojMs();
    m->setVisible(true);
    m->raise();
}

void Franja::devolver()
{
    if (!falla_.visible) return;
    falla_.visible = false;
    if (auto* l = qobject_cast<QLabel*>(ventana_->findChild<QWidget*>(kNombre))) {
        l->setWordWrap(falla_.ajuste);
        poner(l, Lugar());
    }
}

void Franja::AvisarEspera(const QString& texto)
{
    QWidget* m = Control();
    auto* l = qobject_cast<QLabel*>(m);
    if (!previo_.activa) {
        previo_.activa = true;
        previo_.visible = m->isVisibleTo(ventana_);
        previo_.texto = l ? l->text() : m->property("text").toString();
        previo_.ajuste = l && l->wordWrap();
        previo_.geometria = m->geometry();
        previo_.puesto = puesto_;
        previo_.falla = falla_;
    }
    Mostrar(texto);
}

void Franja::QuitarEspera()
{
    if (!previo_.activa) return;
    previo_.activa = false;
    QWidget* m = Control();
    if (auto* l = qobject_cast<QLabel*>(m)) {
        l->setText(previo_.texto);
        l->setWordWrap(previo_.ajuste);
    } else {
        m->setProperty("text", previo_.texto);
    }
    m->setGeometry(previo_.geometria);
    puesto_ = previo_.puesto;
    falla_ = previo_.falla;
    m->setVisible(previo_.visible);
}

void Franja::Ocultar()
{
    devolver();
    if (QWidget* m = ventana_->findChild<QWidget*>(kNombre)) m->setVisible(false);
}

// Whether an input event was made before the failure appeared: typed or
// clicked while the window was busy, it waited in the queue and is not a
// reply to the failure. Only an X server's stamps are judged, and only when
// they read as times of this machine's clock (a display elsewhere counts on
// its own; a test's made-up events count from 0).
bool Franja::esperabaAntes(const QEvent* ev) const
{
    static const bool x = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x) return false;
    const quint64 sello = static_cast<const QInputEvent*>(ev)->timestamp();
    if (sello == 0) return false;
    const auto s = quint32(sello);
    const quint32 edad = quint32(relojMs()) - s;
    const quint32 antes = quint32(falla_.desde) - s;
    return edad < kPlausible && antes > kHolgura && antes < kPlausible;
}

void Franja::AlGesto(QWidget* w, QEvent* ev)
{
    if (!falla_.visible || !w || w->window() != ventana_) return;
    const QEvent::Type t = ev->type();
    const bool gesto = t == QEvent::KeyPress || t == QEvent::ShortcutOverride || t == QEvent::MouseButtonPress ||
        t == QEvent::MouseButtonDblClick;
    if (gesto && !esperabaAntes(ev)) Ocultar();
}
