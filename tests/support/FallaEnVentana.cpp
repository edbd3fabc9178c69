// Apart from FallaProvocada.cpp, so that tests of the base window alone do
// not need the database the faults are caused on.
#include "FallaProvocada.h"

#include "platform/Ventana.h"

#include <QLabel>
#include <QTimer>

::testing::AssertionResult FallaALaVista(const Ventana& v, const QString& texto)
{
    // The strip is found by its object name "Mensaje" among all of the window's descendants, so a
    // window without one fails here before any text is compared.
    const auto* m = v.findChild<QLabel*>(QStringLiteral("Mensaje"));
    if (!m) return ::testing::AssertionFailure() << "no status strip";
    // The expected text has each "\r\n" turned into "\n" first, so a message written with Windows
    // line ends is compared in the single-break form the strip is expected to show.
    const QString esperado = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m->text() != esperado)
        return ::testing::AssertionFailure() << "the strip shows \"" << m->text().toStdString() << "\"";
    if (!m->isVisible() || !v.FallaVisible()) return ::testing::AssertionFailure() << "the strip is hidden";
    if (v.Timer1()->isActive()) return ::testing::AssertionFailure() << "a timer will hide it";
    // For example, if the wrapped text needs 48 px at the strip's current width and the strip is
    // 32 px high, the check fails and reports both heights.
    if (!m->wordWrap() || m->heightForWidth(m->width()) > m->height())
        return ::testing::AssertionFailure()
            << "the text needs " << m->heightForWidth(m->width()) << " px, the strip has " << m->height();
    // The strip's geometry is in its parent's coordinates, so it is tested against the parent's
    // own rect.
    const QRect dentro = m->parentWidget()->rect();
    if (!dentro.contains(m->geometry()))
        return ::testing::AssertionFailure() << "the strip goes past the window's edge";
    return ::testing::AssertionSuccess();
}
