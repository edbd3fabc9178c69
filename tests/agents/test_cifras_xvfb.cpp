// A stored figure read on a real X server, bare and under openbox, from a
// picture of the screen: both registers at their default size show their
// base, rate and amount whole, the 12.345.678,90 (once shown as
// "12.345.678,9") and the widest figures their fields hold, negative, beside
// the agent's thirteen-digit number. The box's picture is held against the
// text drawn apart in the box's own font: the same ink from its first to its
// last character, inside the room the box leaves for it.
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "helper_percepcion.h"
#include "platform/Dialogos.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The columns of `img` (within `r`) that hold ink: text pixels, black or red,
// far darker than a box's light background.
struct Tinta {
    int primera = -1, ultima = -1;
    int Ancho() const { return primera < 0 ? 0 : ultima - primera + 1; }
};
Tinta TintaDe(const QImage& img, const QRect& r)
{
    Tinta t;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 150) {
                if (t.primera < 0) t.primera = x;
                t.ultima = x;
                break;
            }
    return t;
}

// The text drawn apart in `letra`: its ink's width.
int TintaDelTexto(const QFont& letra, const QString& texto)
{
    const QFontMetrics m(letra);
    QImage img(m.horizontalAdvance(texto) + 20, m.height() + 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(letra);
    p.setPen(Qt::black);
    p.drawText(10, m.ascent() + 2, texto);
    p.end();
    return TintaDe(img, img.rect()).Ancho();
}

// The room the box paints its text in, as QLineEdit lays it out: the style's
// contents rect less the text margins and Qt's 2 pixels each side.
QRect SitioDelTexto(const QLineEdit* caja)
{
    QStyleOptionFrame o;
    o.initFrom(caja);
    o.lineWidth = caja->hasFrame() ? caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, caja) : 0;
    const QRect r = caja->style()->subElementRect(QStyle::SE_LineEditContents, &o, caja);
    return r.marginsRemoved(caja->textMargins()).adjusted(2, 0, -2, 0);
}

// What the X server shows of the box.
QImage EnPantalla(QLineEdit* caja)
{
    const QPoint en = caja->mapTo(caja->window(), QPoint(0, 0));
    return caja->screen()
        ->grabWindow(caja->window()->winId(), en.x(), en.y(), caja->width(), caja->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Waits until the screen shows the box's text whole (its ink as wide as the
// text drawn apart, within the box's room), or the deadline; then says what
// it saw. The picture is kept where ORMELA_CAPTURAS names a folder.
QString Entera(QLineEdit* caja, const QString& texto, const QString& nombre)
{
    const int esperado = TintaDelTexto(caja->font(), texto);
    const QRect sitio = SitioDelTexto(caja);
    QImage foto;
    Tinta visto;
    const bool bien = EventosX::Esperar(
        [&] {
            foto = EnPantalla(caja);
            if (foto.size() != caja->size()) return false;
            // The frame's own dark lines lie outside the room; a pixel of
            // slack either side for the ink of a glyph's edge.
            visto = TintaDe(foto, sitio.adjusted(-1, 3, 1, -3));
            return qAbs(visto.Ancho() - esperado) <= 1 && visto.primera >= sitio.left() - 1 &&
                visto.ultima <= sitio.right() + 1;
        },
        10000, false);
    if (const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS"); !carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        foto.save(carpeta + QStringLiteral("/cifra_") + nombre + QStringLiteral(".png"));
    }
    if (bien) return QString();
    return QStringLiteral("%1 \"%2\": ink %3 px (x %4..%5), the text %6 px, room x %7..%8, box %9 px")
        .arg(nombre, texto)
        .arg(visto.Ancho())
        .arg(visto.primera)
        .arg(visto.ultima)
        .arg(esperado)
        .arg(sitio.left())
        .arg(sitio.right())
        .arg(caja->width());
}

class CifrasEnPantalla : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        agente = NuevoAgente(base->Datos(), QStringLiteral("AGENTE DE PRUEBA SA"), kNumero);
    }
    // Opens the register at its default size and loads the stored row as the
    // user chooses it in the search list; the focus kept off the figures.
    static void Mostrar(VentanaRegistro& f, qlonglong clave)
    {
        f.show();
        ASSERT_TRUE(EventosX::Esperar([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }));
        f.Cbox_Buscar->setEditText(QStringLiteral("PEREZ"));
        f.Cmb_Buscar_Click();
        f.Cbox_Buscar->setCurrentIndex(f.Cbox_Buscar->findData(clave));
        f.Cbox_Buscar_Click();
        f.Cbox_Buscar->setFocus();
    }
    static inline const QString kNumero = QStringLiteral("1234567890123");
    Agente agente;
};

TEST_F(CifrasEnPantalla, EveryFigureOfBothRegistersIsSeenWhole)
{
    struct Figuras {
        double base, alicuota, importe;
        const char* base_, *alicuota_, *importe_;
    };
    const Figuras casos[] = {
        {12345678.9, 3, 370370.37, "12.345.678,90", "3,0000", "370.370,37"},
        {-999999999999.99, -999999.9999, -999999999999.99, "-999.999.999.999,99", "-999.999,9999",
         "-999.999.999.999,99"},
    };
    Dlg::Guion guion;
    for (int i = 0; i < 20; ++i) guion.Boton(Dlg::vbNo);
    for (const Figuras& c : casos) {
        for (const bool retencion : {true, false}) {
            SCOPED_TRACE(std::string(retencion ? "Frm_AgenRet " : "Frm_AgenPer ") + c.base_);
            std::unique_ptr<VentanaRegistro> f;
            qlonglong clave = 0;
            if (retencion) {
                Retencion r;
                r.base = c.base;
                r.alicuota = c.alicuota;
                r.importe = c.importe;
                clave = NuevaRetencion(base->Datos(), agente.cp01, r);
                f = std::make_unique<Frm_AgenRet>(
                    EntradaAgenRet{agente.cmd, QStringLiteral("AGENTE DE PRUEBA SA"), kNumero, QString::number(agente.cp01)});
            } else {
                Percepcion p;
                p.base = c.base;
                p.alicuota = c.alicuota;
                p.importe = c.importe;
                clave = NuevaPercepcion(base->Datos(), agente.cp01, p);
                EntradaAgenPer e;
                e.cmdId = agente.cmd;
                e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
                e.numAgente = kNumero;
                e.cp01Id = QString::number(agente.cp01);
                f = std::make_unique<Frm_AgenPer>(e);
            }
            Mostrar(*f, clave);
            const QString ventana = QString::fromLatin1(retencion ? "ret" : "per");
            const std::pair<QLineEdit*, QString> cajas[] = {
                {f->Numero(100), QString::fromLatin1(c.base_)},
                {f->Numero(101), QString::fromLatin1(c.alicuota_)},
                {f->Numero(102), QString::fromLatin1(c.importe_)},
                {f->Txt_NumAgente, kNumero},
            };
            for (const auto& [caja, texto] : cajas) {
                ASSERT_EQ(caja->text(), texto) << caja->objectName().toStdString();
                const QString falla = Entera(caja, texto, ventana + QLatin1Char('_') + caja->objectName() +
                                                              (c.base < 0 ? QStringLiteral("_mayor") : QString()));
                EXPECT_TRUE(falla.isEmpty()) << falla.toStdString();
            }
            f->hide();
        }
    }
}

} // namespace
