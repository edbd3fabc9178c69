// "Borrar Per." against a data file another program holds, on a real X
// server: the question is answered "Sí" with the mouse and the delete waits
// for the file. Meanwhile the question is gone from the screen (the window
// beneath is drawn again), the window says it waits, under the hourglass,
// and a second click on the place of "Sí" lands nowhere, neither during the
// wait nor once it is over. Held past the wait, the delete fails with the
// lock as its cause and the return stays; let go during it, it is deleted.
#include "helper_mensual.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/Entorno.h"
#include "platform/ListaDatos.h"
#include "support/AvisoEnPantalla.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The question box as it shows: its place on the screen, and the mouse sent
// to click its "Sí", then to click the same place again a moment later
// (`hecho` is made once both clicks are given).
class Pregunta : public QObject {
public:
    explicit Pregunta(const QString& hecho) : hecho_(hecho) { qApp->installEventFilter(this); }
    ~Pregunta() override { qApp->removeEventFilter(this); }
    QRect marco;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        auto* caja = qobject_cast<QMessageBox*>(o);
        if (!caja || ev->type() != QEvent::Show) return false;
        QTimer::singleShot(300, caja, [this, caja] {
            marco = caja->frameGeometry();
            const QPoint si = caja->button(QMessageBox::Yes)->rect().center();
            const QPoint g = caja->button(QMessageBox::Yes)->mapToGlobal(si);
            QProcess::startDetached(QStringLiteral("sh"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("xdotool mousemove %1 %2 click 1; sleep 1.2; xdotool click 1; "
                                                    "touch '%3'")
                                         .arg(g.x())
                                         .arg(g.y())
                                         .arg(hecho_)});
        });
        return false;
    }

private:
    QString hecho_;
};

// What the screen shows where the question was during the wait, once the
// window has been painted a few times in it.
class DuranteEspera : public QObject {
public:
    DuranteEspera(Frm_SID3* f, const Pregunta& p) : f_(f), p_(p) { f->installEventFilter(this); }
    bool visto = false;
    double distinto = 1; // the share of the box's place where screen and window differ
    bool reloj = false;

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::Paint || !EsperaDatos::Esperando() || visto) return false;
        if (++pintadas_ < 3) return false; // what the first paints put on the screen
        visto = true;
        const QCursor* c = QGuiApplication::overrideCursor();
        reloj = c && c->shape() == Qt::WaitCursor;
        const QRect r = p_.marco & QRect(f_->mapToGlobal(QPoint(0, 0)), f_->size());
        if (r.isEmpty()) return false;
        const QImage pantalla =
            f_->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage propia =
            f_->grab(QRect(f_->mapFromGlobal(r.topLeft()), r.size())).toImage().convertToFormat(QImage::Format_RGB32);
        if (pantalla.size() != propia.size()) return false;
        qint64 otros = 0;
        for (int y = 0; y < pantalla.height(); ++y)
            for (int x = 0; x < pantalla.width(); ++x) {
                const QRgb a = pantalla.pixel(x, y), b = propia.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
                    ++otros;
            }
        distinto = double(otros) / (double(pantalla.width()) * pantalla.height());
        return false;
    }

private:
    Frm_SID3* f_;
    const Pregunta& p_;
    int pintadas_ = 0;
};

// The presses that reach the window's controls.
class Clics : public QObject {
public:
    explicit Clics(QWidget* ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
    ~Clics() override { qApp->removeEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if ((ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick) &&
            o->isWidgetType() && static_cast<QWidget*>(o)->window() == ventana_)
            ++n;
        return false;
    }

private:
    QWidget* ventana_;
};

class EsperaBorradoX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        for (int mes : {9, 10}) {
            const qlonglong sid = Mensual::Retorno(d, cp01, mes, 2003, QDate(), QDate(2003, 11, 20));
            Mensual::LineaRetorno(d, sid, "11111", "Com1:VENTA DE ROPA", 3000, 3);
        }
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }

    // "Borrar Per." answered "Sí" with the mouse, a second click on "Sí" during
    // the wait; checks what shows meanwhile and that the click lands nowhere.
    void borrar(BloqueoExterno& otro, int plazoMs, int soltarMs)
    {
        const QString hecho = base->Carpeta() + QStringLiteral("/clics%1").arg(plazoMs);
        Dlg::Guion guion;
        guion.cajaReal = [](const Dlg::Pregunta& p) {
            return p.texto.startsWith(QStringLiteral("Está seguro que desea borrar"));
        };
        EsperaDatos::FijarPlazo(base->Datos().Manejador(), plazoMs);
        Pregunta pregunta(hecho);
        DuranteEspera durante(f.get(), pregunta);
        AvisoEnPantalla aviso(f.get());
        ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
        aviso.Vigilar();
        Clics clics(f.get());
        const int descartados = EsperaDatos::Descartados();
        if (soltarMs > 0) otro.SoltarEn(soltarMs);
        QElapsedTimer reloj;
        reloj.start();
        f->Cmb_Borrar_Click();
        const qint64 duro = reloj.elapsed();
        aviso.Terminar();
        ASSERT_TRUE(QFile::exists(hecho)) << "the second click came after the wait (" << duro << " ms)";
        EXPECT_TRUE(durante.visto);
        EXPECT_LT(durante.distinto, 0.03) << "the question is still drawn over the window";
        // The strip was hidden when the wait began: it is drawn on the screen.
        EXPECT_TRUE(aviso.Visto());
        EXPECT_TRUE(durante.reloj);
        // The second click's press and release come in now, and are dropped.
        EXPECT_TRUE(EventosX::Esperar([&] { return EsperaDatos::Descartados() >= descartados + 2; }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(clics.n, 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    qlonglong cmd = 0, cp01 = 0;
    std::unique_ptr<Frm_SID3> f;
};

} // namespace

TEST_F(EsperaBorradoX, TheQuestionGoesTheWindowSaysItWaitsAndAClickMeanwhileLandsNowhere)
{
    f = Mensual::Ventana(cmd, cp01);
    f->resize(900, 700);
    f->show();
    ASSERT_TRUE(EventosX::Activa(f.get()));
    ASSERT_EQ(f->Lst_Periodos->count(), 2);
    const QString sid = f->Sid_ID->text();
    ASSERT_FALSE(sid.isEmpty());

    {
        SCOPED_TRACE("held past the wait");
        BloqueoExterno otro(base->Archivo());
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        ASSERT_NO_FATAL_FAILURE(borrar(otro, 6000, 0));
        EXPECT_TRUE(f->FallaVisible());
        EXPECT_TRUE(f->Mensaje()->property("text").toString().contains(MotivoFalla::kBloqueo))
            << f->Mensaje()->property("text").toString().toStdString();
        EXPECT_EQ(f->Sid_ID->text(), sid);
        EXPECT_EQ(f->Lst_Periodos->count(), 2);
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3")), 2);
    }
    {
        SCOPED_TRACE("let go during the wait");
        BloqueoExterno otro(base->Archivo());
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        ASSERT_NO_FATAL_FAILURE(borrar(otro, 20000, 3500));
        EXPECT_FALSE(f->FallaVisible());
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3")), 1);
        EXPECT_EQ(f->Lst_Periodos->count(), 1);
        EXPECT_NE(f->Sid_ID->text(), sid);
    }
}
