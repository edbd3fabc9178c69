#include "shell/Frm_PrintScreen.h"

#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/Impresion.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

Frm_PrintScreen& Frm_PrintScreen::Instancia()
{
    static Frm_PrintScreen* ventana = new Frm_PrintScreen;
    return *ventana;
}

Frm_PrintScreen::Frm_PrintScreen() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Frm_PrintScreen"));
    setWindowTitle(QStringLiteral("Capture and Print Example"));
    auto* lay = new QGridLayout(this);
    picture1_ = new QLabel(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setMinimumSize(517 / 15, 382 / 15);
    lay->addWidget(picture1_, 0, 0, 1, 6);
    const char* titulos[] = {"&Screen", "&Form", "&Client", "&Active", "&Print", "C&lear"};
    QPushButton* b[6];
    for (int i = 0; i < 6; ++i) {
        b[i] = new QPushButton(QString::fromLatin1(titulos[i]), this);
        b[i]->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        lay->addWidget(b[i], 1, i);
    }
    connect(b[0], &QPushButton::clicked, this, [this] { FijarImagen(CapturaPantalla()); });
    connect(b[1], &QPushButton::clicked, this, [this] { FijarImagen(CapturaFormulario(this)); });
    connect(b[2], &QPushButton::clicked, this, [this] { FijarImagen(CapturaCliente(this)); });
    connect(b[3], &QPushButton::clicked, this, [this] {
        Dlg::MsgBox(QStringLiteral("Two seconds after you close this dialog the active window will be captured."));
        QEventLoop espera;
        QTimer::singleShot(2000, &espera, &QEventLoop::quit);
        espera.exec();
        FijarImagen(CapturaVentanaActiva());
    });
    connect(b[4], &QPushButton::clicked, this, [this] {
        // Straight to the printer, fitted to the page, turned to landscape
        // when the picture is wider than high.
        if (imagen_.isNull()) return;
        QPrinter& impresora = VSPrinter::Impresora();
        // No dialog here: a page range left by the last printout must not drop the picture.
        impresora.setPrintRange(QPrinter::AllPages);
        impresora.setPageOrientation(imagen_.width() > imagen_.height() ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        VSPrinter vp;
        vp.Orientation(imagen_.width() > imagen_.height() ? 1 : 0);
        vp.StartDoc();
        const double pw = vp.PageWidth(), ph = vp.PageHeight();
        const double ri = double(imagen_.width()) / imagen_.height();
        if (ri >= pw / ph)
            vp.DrawPicture(imagen_, 0.0, 0.0, pw, pw / ri);
        else
            vp.DrawPicture(imagen_, 0.0, 0.0, ph * ri, ph);
        vp.EndDoc();
        vp.PrintDoc();
        impresora.setPageOrientation(QPageLayout::Portrait);
    });
    connect(b[5], &QPushButton::clicked, this, [this] {
        imagen_ = QImage();
        picture1_->clear();
        picture1_->resize(517 / 15, 382 / 15);
    });
}

namespace {

// The preview of a capture: a window of its own, owned by the captured window
// and modal in front of it. A modal window the user is working in blocks every
// window but its own, so an ownerless preview would not answer until it closed.
// It is no window of the program's: its closing does not activate the captured
// window again (which would reload what that window shows).
VistaImpresion* NuevaVista(QWidget* duenio)
{
    auto* vista = new VistaImpresion(duenio);
    vista->setWindowFlags(Qt::Window);
    vista->setAttribute(Qt::WA_DeleteOnClose);
    vista->setWindowModality(Qt::ApplicationModal);
    vista->setProperty("CajaDeDialogo", true);
    vista->setWindowTitle(Dlg::TituloPrograma());
    vista->VSPrinter1()->DocName(Dlg::TituloPrograma());
    QSize tamano(800, 900);
    if (QScreen* s = duenio->screen()) {
        const QRect libre = s->availableGeometry();
        // Room for the frame the window manager adds.
        tamano = tamano.boundedTo(libre.size() - QSize(20, 60));
        QRect r(QPoint(), tamano);
        r.moveCenter(duenio->frameGeometry().center());
        r.moveTop(std::max(r.top(), libre.top() + 40));
        r.moveLeft(std::max(r.left(), libre.left()));
        if (r.right() > libre.right()) r.moveRight(libre.right());
        if (r.bottom() > libre.bottom()) r.moveBottom(libre.bottom());
        vista->setGeometry(r);
    } else {
        vista->resize(tamano);
    }
    return vista;
}

} // namespace

VistaImpresion* Frm_PrintScreen::Vista() const { return vista_; }

bool Frm_PrintScreen::DialogoImpresora()
{
    // This window is hidden off the screen: the dialog belongs over the
    // window the user is printing from.
    return ::DialogoImpresora(nullptr);
}

void Frm_PrintScreen::FijarImagen(const QImage& img)
{
    imagen_ = img;
    picture1_->setPixmap(QPixmap::fromImage(img));
    picture1_->adjustSize();
}

QImage Frm_PrintScreen::CapturaFormulario(QWidget* w)
{
    if (!w) return {};
    return w->window()->grab().toImage();
}

QImage Frm_PrintScreen::CapturaCliente(QWidget* w)
{
    if (!w) return {};
    return w->grab().toImage();
}

QImage Frm_PrintScreen::CapturaPantalla()
{
    // Only the program's own windows are taken; other programs' windows are
    // not this program's to copy.
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    QImage img(s->geometry().size() * s->devicePixelRatio(), QImage::Format_RGB32);
    img.setDevicePixelRatio(s->devicePixelRatio());
    img.fill(Qt::white);
    QPainter p(&img);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &Instancia())
            p.drawPixmap(w->geometry().topLeft() - s->geometry().topLeft(), w->grab());
    return img;
}

QImage Frm_PrintScreen::CapturaVentanaActiva() { return CapturaFormulario(QApplication::activeWindow()); }

QSizeF Frm_PrintScreen::TamanoTwips(const QImage& img)
{
    QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    const double dpr = img.devicePixelRatio() > 0 ? img.devicePixelRatio() : 1.0;
    return QSizeF(img.width() / dpr * 1440.0 / dpi, img.height() / dpr * 1440.0 / dpi);
}

void Frm_PrintScreen::ImprimeImagenAjustada(VSPrinter& vp, const QImage& img)
{
    const double anchoPagina = vp.PageWidth();
    vp.StartDoc();
    const QSizeF t = TamanoTwips(img);
    if (t.width() <= anchoPagina - 1440) {
        vp.DrawPicture(img, (anchoPagina - t.width()) / 2, 0.0, t.width(), t.height());
    } else {
        const double ancho = anchoPagina - 400;
        vp.DrawPicture(img, 0.0, 0.0, ancho, ancho * t.height() / t.width());
    }
    vp.EndDoc();
}

void Frm_PrintScreen::ImprimirPantalla()
{
    // Presses that come while the questions are open start nothing.
    if (ocupado_) return;
    QWidget* activa = QApplication::activeWindow();
    if (!activa || (vista_ && activa == vista_->window())) return;
    ocupado_ = true;
    FijarImagen(CapturaFormulario(activa));
    if (Dlg::MsgBox(QStringLiteral("Desea imprimir..."), Dlg::vbYesNo | Dlg::vbInformation) == Dlg::vbYes) {
        ProponerArchivo(VSPrinter::Impresora(), NombreArchivoImpreso(QStringLiteral("Pantalla")));
        if (!Dlg::ElegirImpresora(VSPrinter::Impresora(), activa, false)) {
            Dlg::MsgBox(QStringLiteral("Operación cancelada por el usuario..."));
        } else {
            if (vista_) vista_->close();
            vista_ = NuevaVista(activa);
            // Shown first: the whole page is fitted to the preview's size once it has one.
            vista_->Mostrar();
            vista_->activateWindow();
            VSPrinter* vp = vista_->VSPrinter1();
            vp->PaperSize(9);
            vp->MarginLeft(0.0);
            vp->MarginTop(0.0);
            ImprimeImagenAjustada(*vp, imagen_);
        }
    }
    QApplication::clipboard()->setImage(imagen_);
    ocupado_ = false;
}

bool Frm_PrintScreen::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Print && !k->isAutoRepeat()) {
            // Run after the key event is done, outside event dispatch.
            if (!ocupado_) QTimer::singleShot(0, this, &Frm_PrintScreen::ImprimirPantalla);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void MostrarPrintScreen()
{
    Frm_PrintScreen& f = Frm_PrintScreen::Instancia();
    f.move(-5000 / 15, -100 / 15);
    f.hide();
    static bool instalado = false;
    if (!instalado) {
        qApp->installEventFilter(&f);
        instalado = true;
    }
}
