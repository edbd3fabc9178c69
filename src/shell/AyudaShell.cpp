/*
 * Shows the help pages in one window that is created on first use and reused afterwards. The
 * owner, the window and its browser are held in QPointers, so they read as null once
 * WA_DeleteOnClose deletes the window. Instalar registers Atender with the help service. Atender
 * turns each order into a page through PaginaTema, then either opens it or says what is missing.
 * Until IniciaAyuda runs, the window has an owner only while a modal window is active.
 */
#include "shell/AyudaShell.h"

#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace AyudaShell {

namespace {

QPointer<QWidget> duenoAyuda;
// ventanaAyuda and visor are set together. The browser is the window's child, so both become null
// when the window is deleted on close.
QPointer<QWidget> ventanaAyuda;
QPointer<QTextBrowser> visor;

QString Carpeta()
{
    // MiPath is set at start; before that (tests of a single window) the
    // program folder is asked directly.
    QString base = MiModulo::MiPath;
    // Either separator counts as a trailing one: "C:\Prog" becomes "C:\Prog/Ayuda", and "C:\Prog\"
    // becomes "C:\Prog\Ayuda".
    if (base.isEmpty()) base = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\'))) base += QLatin1Char('/');
    return base + QStringLiteral("Ayuda");
}

void Abrir(const QString& pagina)
{
    // A modal window blocks every other top-level window: the help hangs
    // under it so that it can be read while that window is open.
    QWidget* padre = QApplication::activeModalWidget();
    if (!padre) padre = duenoAyuda;
    if (!ventanaAyuda) {
        auto* v = new QWidget(padre, Qt::Window);
        v->setObjectName(QStringLiteral("Frm_Ayuda"));
        v->setWindowTitle(QStringLiteral("Ayuda de Tarvex"));
        v->setAttribute(Qt::WA_DeleteOnClose);
        auto* lay = new QVBoxLayout(v);
        lay->setContentsMargins(0, 0, 0, 0);
        auto* b = new QTextBrowser(v);
        b->setObjectName(QStringLiteral("Visor"));
        b->setOpenExternalLinks(true);
        lay->addWidget(b);
        v->resize(720, 560);
        ventanaAyuda = v;
        visor = b;
    } else if (ventanaAyuda->parentWidget() != padre) {
        const QRect g = ventanaAyuda->geometry();
        ventanaAyuda->setParent(padre, Qt::Window);
        ventanaAyuda->setGeometry(g);
    }
    // The page's own folder is the search path, so its relative links and images resolve.
    visor->setSearchPaths({QFileInfo(pagina).absolutePath()});
    visor->setSource(QUrl::fromLocalFile(pagina));
    ventanaAyuda->show();
    ventanaAyuda->raise();
    ventanaAyuda->activateWindow();
}

void FaltaAyuda()
{
    Dlg::MsgBox(QStringLiteral("No se encontró la ayuda del programa.") + QStringLiteral("\r\n") +
                    QStringLiteral("Debe estar en la carpeta ") + QDir::toNativeSeparators(Carpeta()) +
                    QStringLiteral(" (página de inicio \"index.html\")."),
                Dlg::vbExclamation);
}

void Atender(Ayuda::Orden orden, int contextId)
{
    switch (orden) {
    case Ayuda::Orden::Cerrar:
        CierraAyuda();
        return;
    case Ayuda::Orden::Contenido:
        // A contents order ignores the caller's id and always shows index.html.
        contextId = 0;
        break;
    case Ayuda::Orden::Contexto:
        break;
    }
    const QString pagina = PaginaTema(contextId);
    if (!pagina.isEmpty()) {
        Abrir(pagina);
        return;
    }
    // A missing topic is told apart from missing help: when even index.html is absent, the message
    // names the folder instead of the topic number.
    if (PaginaTema(0).isEmpty()) {
        FaltaAyuda();
        return;
    }
    Dlg::MsgBox(QStringLiteral("La ayuda del programa no tiene el tema ") + QString::number(contextId) +
                    QStringLiteral("."),
                Dlg::vbExclamation);
}

} // namespace

QString CarpetaAyuda() { return Carpeta(); }

QString PaginaTema(int contextId)
{
    const QString nombre =
        contextId == 0 ? QStringLiteral("index.html") : QString::number(contextId) + QStringLiteral(".html");
    const QFileInfo fi(QDir(Carpeta()).filePath(nombre));
    // Only an existing regular file counts; id 540 gives the absolute path of "Ayuda/540.html", or
    // "" when it is not there.
    return fi.isFile() ? fi.absoluteFilePath() : QString();
}

void Instalar() { Ayuda::FijarManejador(Atender); }

void IniciaAyuda(QWidget* ventana) { duenoAyuda = ventana; }

void CierraAyuda()
{
    if (ventanaAyuda) ventanaAyuda->close();
}

QWidget* VentanaAbierta() { return ventanaAyuda; }

} // namespace AyudaShell
