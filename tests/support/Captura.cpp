#include "Captura.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString Nombre(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) {
        if (auto* l = qobject_cast<const QLabel*>(w))
            n = QStringLiteral("\"") + l->text().left(30) + QStringLiteral("\"");
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            n = QStringLiteral("\"") + b->text().left(30) + QStringLiteral("\"");
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + n;
}

// Containers whose children are controls laid out by the window; the inside
// of a control (a combo box's editor, a scroll area's viewport, a tab bar's
// buttons) is the control's own business.
bool EsContenedor(const QWidget* w)
{
    if (w->isWindow()) return true;
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)) return false;
    const QByteArray clase = w->metaObject()->className();
    return clase == "QWidget" || clase == "QFrame" || clase == "QGroupBox" || clase == "QStackedWidget" ||
        clase == "QTabWidget" || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
        qobject_cast<const QTabWidget*>(w);
}

void Revisar(QWidget* contenedor, const QRect& pantalla, QStringList& fallas)
{
    QList<QWidget*> hijos;
    for (QObject* o : contenedor->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        hijos << w;
    }
    const QRect dentro = contenedor->rect();
    for (int i = 0; i < hijos.size(); ++i) {
        QWidget* w = hijos[i];
        const QRect g = w->geometry();
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!pantalla.contains(global))
            fallas << Nombre(w) + QStringLiteral(" fuera de la pantalla");
        else if (!dentro.contains(g))
            fallas << Nombre(w) + QStringLiteral(" cortado por ") + Nombre(contenedor);
        // Qt's own parts of a composite control (a tab widget's bar and pages) are left alone.
        if (!w->objectName().startsWith(QLatin1String("qt_")))
            for (int j = i + 1; j < hijos.size(); ++j) {
                QWidget* o = hijos[j];
                if (o->objectName().startsWith(QLatin1String("qt_"))) continue;
                // Borders that touch are no overlap; a panel wholly over (or
                // under) a control is a page of its own, shown in front of it.
                const QRect h = o->geometry();
                if (h.contains(g) || (EsContenedor(w) && g.contains(h))) continue;
                if (g.adjusted(1, 1, -1, -1).intersects(h.adjusted(1, 1, -1, -1)))
                    fallas << Nombre(w) + QStringLiteral(" sobre ") + Nombre(o);
            }
        if (EsContenedor(w)) Revisar(w, pantalla, fallas);
    }
}

} // namespace

QStringList FallasDePantalla(QWidget* ventana)
{
    QStringList fallas;
    QScreen* s = ventana->screen();
    if (!s) return {QStringLiteral("sin pantalla")};
    const QRect pantalla = s->availableGeometry();
    if (!pantalla.contains(ventana->frameGeometry()))
        fallas << QStringLiteral("la ventana (%1x%2) no cabe en la pantalla (%3x%4)")
                      .arg(ventana->frameGeometry().width())
                      .arg(ventana->frameGeometry().height())
                      .arg(pantalla.width())
                      .arg(pantalla.height());
    Revisar(ventana, pantalla, fallas);
    return fallas;
}

void RevisarPantalla(QWidget* ventana, const QString& donde)
{
    const QStringList fallas = FallasDePantalla(ventana);
    const QSize p = ventana->screen() ? ventana->screen()->size() : QSize();
    EXPECT_TRUE(fallas.isEmpty()) << donde.toStdString() << " @" << p.width() << "x" << p.height() << ":\n  "
                                  << fallas.join(QStringLiteral("\n  ")).toStdString();
}

void GuardarCaptura(QWidget* ventana, const QString& nombre)
{
    RevisarPantalla(ventana, nombre);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    const QSize p = ventana->screen() ? ventana->screen()->size() : QSize();
    EXPECT_TRUE(ventana->grab().save(carpeta + QStringLiteral("/") + nombre +
                                     QStringLiteral("_%1x%2.png").arg(p.width()).arg(p.height())));
}

bool MuestraElPrincipio(QLineEdit* caja)
{
    caja->grab(); // painting settles how far the box's text is scrolled
    // The character under the left edge of the text area.
    const QPoint izquierda(caja->contentsRect().left() + caja->textMargins().left() + 3, caja->height() / 2);
    return caja->cursorPositionAt(izquierda) == 0;
}

bool TextoMasAnchoQueLaCaja(QLineEdit* caja)
{
    return caja->fontMetrics().horizontalAdvance(caja->text()) > caja->contentsRect().width();
}
