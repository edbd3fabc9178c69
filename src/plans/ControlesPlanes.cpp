#include "plans/ControlesPlanes.h"

#include "platform/Ventana.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Planes {

QLineEdit* Caja(QWidget* padre, const QString& nombre, int indice, const QString& columna, int largo, bool bloqueada,
                const QColor& fondo)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(NombreControl(nombre, indice));
    if (!columna.isEmpty()) c->setProperty("DataField", columna);
    if (largo > 0) c->setMaxLength(largo);
    c->setReadOnly(bloqueada);
    if (bloqueada) c->setFocusPolicy(Qt::ClickFocus);
    if (fondo.isValid()) {
        QPalette p = c->palette();
        p.setColor(QPalette::Base, fondo);
        c->setPalette(p);
        c->setAutoFillBackground(true);
    }
    return c;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->hide();
    return l;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& pista)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    if (!pista.isEmpty()) {
        b->setToolTip(pista);
        FijarTextoEstado(b, pista);
    }
    return b;
}

QGroupBox* MarcoRegistro(QWidget* padre, const std::map<int, QString>& columnaPorIndice,
                         std::map<int, QLineEdit*>& cajas)
{
    static const std::pair<const char*, const char*> rotulos[] = {
        {"CP01_Contribuyente", "Contribuyente"},
        {"CP01_CUIT", "CUIT"},
        {"CP01_IngBrut", "Ingresos Brutos"},
        {"CP01_DomFisc_Domicilio", "Domicilio Particular - Calle"},
        {"CP01_DomFisc_DomNumero", "Número"},
        {"CP01_DomFisc_Monoblock", "Monoblock"},
        {"CP01_DomFisc_Planta", "PTA"},
        {"CP01_DomFisc_Depto", "Dpto"},
        {"CP01_DomFisc_Piso", "Piso"},
        {"CP01_DomFisc_Oficina", "Oficina"},
        {"CP01_DomFisc_Te_Caract", "Carac. Te."},
        {"CP01_DomFisc_Telefono", "Número Te"},
        {"CP01_DomFisc_CodPostal", "C. Postal"},
        {"CP01_DomFisc_Localidad", "Localidad"},
        {"CP01_DomFisc_Provincia", "Provincia"},
    };
    auto* marco = new QGroupBox(QStringLiteral("Información del CP01"), padre);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* lay = new QGridLayout(marco);
    lay->setVerticalSpacing(1);
    int n = 0;
    for (const auto& [columna, rotulo] : rotulos) {
        int indice = -1;
        for (const auto& [i, c] : columnaPorIndice)
            if (c == QLatin1String(columna)) indice = i;
        if (indice < 0) continue;
        QLineEdit* c = Caja(marco, QStringLiteral("Text1"), indice, QString::fromLatin1(columna), 0, true,
                            kGrisBloqueado);
        cajas[indice] = c;
        // Name, CUIT and gross income take a row of their own; the address fills three columns.
        const int fila = n < 3 ? 0 : 2 + 2 * ((n - 3) / 4);
        const int col = n < 3 ? (n == 0 ? 0 : n + 1) : (n - 3) % 4;
        const int ancho = n == 0 ? 2 : 1;
        lay->addWidget(new QLabel(QString::fromUtf8(rotulo), marco), fila, col, 1, ancho);
        lay->addWidget(c, fila + 1, col, 1, ancho);
        ++n;
    }
    return marco;
}

QString TextoPrincipal(const QWidget* principal, const char* etiqueta)
{
    const QLabel* l = principal ? principal->findChild<QLabel*>(QString::fromLatin1(etiqueta)) : nullptr;
    return l ? l->text() : QString();
}

} // namespace Planes
