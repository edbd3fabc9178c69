// The grid's styles by cell text, apart from the rest of the grid.
#include "platform/Grilla.h"

void Grilla::AgregarEstiloPatron(const QString& patron, const QColor& texto, const QColor& fondo)
{
    estilosPatron_.push_back({patron, texto, fondo});
    viewport()->update();
}

bool Grilla::EstiloPatron(const QString& texto, QColor& colorTexto, QColor& fondo) const
{
    for (const EstiloCeldas& e : estilosPatron_) {
        if (!e.patron.isEmpty() && texto.contains(e.patron, Qt::CaseInsensitive)) {
            colorTexto = e.texto;
            fondo = e.fondo;
            return true;
        }
    }
    return false;
}
