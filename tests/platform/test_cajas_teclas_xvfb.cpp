// A message box's buttons on a real X server, pressed by their access keys as
// a keyboard types them: Alt with the underlined letter answers the box with
// that button, whichever is its default (the start's "Anular", "Reintentar"
// and "Omitir"; "Reintentar" beside "Cancelar"; a question's "Sí" and "No").
#include "platform/Dialogos.h"
#include "support/EventosX.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(CajasX, EachButtonIsPressedByAltAndItsLetter)
{
    REQUIERE_EVENTOS_X();
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("Ventana"));
    ventana.resize(300, 200);
    ventana.show();
    ASSERT_TRUE(EventosX::Activa(&ventana));
    struct Caso {
        const char* tecla;
        int estilo;
        int respuesta;
    };
    const int inicio = Dlg::vbAbortRetryIgnore + Dlg::vbDefaultButton3 + Dlg::vbExclamation;
    const Caso casos[] = {
        {"alt+a", inicio, Dlg::vbAbort},
        {"alt+r", inicio, Dlg::vbRetry},
        {"alt+o", Dlg::vbAbortRetryIgnore + Dlg::vbExclamation, Dlg::vbIgnore},
        {"alt+r", Dlg::vbRetryCancel + Dlg::vbExclamation, Dlg::vbRetry},
        {"alt+s", Dlg::vbYesNo + Dlg::vbDefaultButton2, Dlg::vbYes},
        {"alt+n", Dlg::vbYesNo, Dlg::vbNo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecla);
        Dlg::Guion guion;
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
        const int antes = EventosX::Cajas();
        EventosX::ResponderCaja({QString::fromLatin1(c.tecla)});
        EXPECT_EQ(Dlg::MsgBox(QStringLiteral("El archivo de datos es de sólo lectura"), c.estilo, QString(), &ventana),
                  c.respuesta);
        // Answered by its keys alone, once they are let go.
        ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() == antes + 1; }));
        ASSERT_TRUE(EventosX::Activa(&ventana));
    }
}

} // namespace
