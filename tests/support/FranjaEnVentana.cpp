/*
 * Checks a window's status strip for tests from pixels and geometry. FranjaEnteraAlFrente compares
 * the strip's area in a grab of the whole window with a grab of the strip alone, and
 * BotonesTapados lists the visible buttons whose rectangle meets the strip. CapturaDePantalla
 * saves a picture only when ORMELA_CAPTURAS is set. The first two both rely on Mensaje() being a
 * direct child of the window, so that its geometry is in the window's coordinates.
 */
#include "FranjaEnVentana.h"

#include "platform/Ventana.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

::testing::AssertionResult FranjaEnteraAlFrente(Ventana& v)
{
    QWidget* m = v.Mensaje();
    if (!m->isVisible()) return ::testing::AssertionFailure() << "the strip is hidden";
    // geometry() is relative to the parent, so grabbing v at m->geometry() only shows the strip's
    // area when v is that parent.
    if (m->parentWidget() != &v) return ::testing::AssertionFailure() << "the strip is not the window's own child";
    // Both grabs are converted to the same format so that pixel() values compare directly.
    const QImage enVentana = v.grab(m->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage sola = m->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (enVentana.size() != sola.size())
        return ::testing::AssertionFailure() << "sizes differ: " << enVentana.width() << "x" << enVentana.height()
                                             << " against " << sola.width() << "x" << sola.height();
    // Every differing pixel is counted rather than stopping at the first, so the message shows how
    // much is hidden.
    int distintos = 0;
    for (int y = 0; y < sola.height(); ++y)
        for (int x = 0; x < sola.width(); ++x)
            if (enVentana.pixel(x, y) != sola.pixel(x, y)) ++distintos;
    if (distintos > 0)
        return ::testing::AssertionFailure() << distintos << " of " << sola.width() * sola.height()
                                             << " pixels differ from the strip drawn alone";
    return ::testing::AssertionSuccess();
}

QString BotonesTapados(Ventana& v)
{
    QWidget* m = v.Mensaje();
    QStringList tapados;
    for (QPushButton* b : v.findChildren<QPushButton*>()) {
        // findChildren also reaches buttons of dialogs parented to v, and window() skips those.
        if (b->window() != &v || !b->isVisible()) continue;
        // mapTo gives a nested button's corner in window coordinates, the same frame as the
        // strip's geometry.
        const QRect r(b->mapTo(&v, QPoint(0, 0)), b->size());
        if (r.intersects(m->geometry())) tapados << b->objectName() + QLatin1Char(' ') + b->text();
    }
    return tapados.join(QStringLiteral(", "));
}

void CapturaDePantalla(QWidget* ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QPixmap foto;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && ventana->screen()) {
        // What the X server shows, after the window has painted.
        QTest::qWait(150);
        foto = ventana->screen()->grabWindow(ventana->winId());
    } else {
        foto = ventana->grab();
    }
    foto.save(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".png"));
}
