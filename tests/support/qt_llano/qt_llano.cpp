// A plain Qt program: Qt's widgets and nothing of this program's own way in
// for input (no keys held for a window that opens, no clicks handed back).
// What the X server and the toolkit alone make of a burst of real input, the
// reference the real-X tests set the program beside.
//
// Its window is filled with buttons ("B<row><column>"), one of them
// "Borrar", which asks "¿Borrar?" (Yes, the default, and No) in a message box
// over the window. One line on its standard output for each thing it does:
//   "listo <id> <x> <y>"           the window shown with the keyboard: its X window, the centre of "Borrar"
//   "caja <id> <sx> <sy> <nx> <ny>" the question shown with the keyboard: its X window, the centres of "Sí" and "No"
//   "respuesta si|no"              the question answered
//   "pulsado <name>"               a button of the window clicked
//   "ocupado"                      busy from now on (below)
// Commands on its standard input, one a line:
//   "preguntar-tras <file>"  the next "Borrar" is busy (reads no input) until <file> exists, then asks
//   "ocupar <file>"          says "ocupado", then is busy until <file> exists
//   "fin"                    ends
// A busy spell lasts 60 s at most.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <utility>
#include <unistd.h>

namespace {

void decir(const QString& linea)
{
    std::printf("%s\n", qPrintable(linea));
    std::fflush(stdout);
}

QString centro(const QWidget* w)
{
    const QPoint p = w->mapToGlobal(w->rect().center());
    return QString::number(p.x()) + QLatin1Char(' ') + QString::number(p.y());
}

// Busy: no input read, no event run, as a program at work.
void ocupado(const QString& archivo)
{
    QElapsedTimer desde;
    desde.start();
    while (!QFileInfo::exists(archivo) && desde.elapsed() < 60000) QThread::msleep(5);
}

// Says `que` once `w` has the keyboard (asked for it: a bare X server gives
// it to nobody).
void alTenerTeclado(QWidget* w, const std::function<QString()>& que)
{
    auto* reloj = new QTimer(w);
    QObject::connect(reloj, &QTimer::timeout, w, [w, reloj, que] {
        if (!w->isVisible()) return;
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            return;
        }
        reloj->stop();
        reloj->deleteLater();
        decir(que());
    });
    reloj->start(50);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("qt_llano"));
    auto* grilla = new QGridLayout(&ventana);
    QString antesDePreguntar;
    QPushButton* borrar = nullptr;
    for (int f = 0; f < 8; ++f)
        for (int c = 0; c < 8; ++c) {
            const bool esBorrar = f == 0 && c == 0;
            auto* b = new QPushButton(esBorrar ? QStringLiteral("Borrar") : QStringLiteral("B%1%2").arg(f).arg(c));
            b->setObjectName(b->text());
            b->setMinimumSize(60, 40);
            grilla->addWidget(b, f, c);
            if (esBorrar) borrar = b;
            QObject::connect(b, &QPushButton::clicked, &ventana, [&, b, esBorrar] {
                decir(QStringLiteral("pulsado ") + b->objectName());
                if (!esBorrar) return;
                if (!antesDePreguntar.isEmpty()) ocupado(std::exchange(antesDePreguntar, QString()));
                QMessageBox caja(QMessageBox::Question, QStringLiteral("qt_llano"), QStringLiteral("¿Borrar?"),
                                 QMessageBox::Yes | QMessageBox::No, &ventana);
                caja.setDefaultButton(QMessageBox::Yes);
                alTenerTeclado(&caja, [&caja] {
                    return QStringLiteral("caja %1 %2 %3")
                        .arg(caja.winId())
                        .arg(centro(caja.button(QMessageBox::Yes)), centro(caja.button(QMessageBox::No)));
                });
                decir(caja.exec() == QMessageBox::Yes ? QStringLiteral("respuesta si")
                                                      : QStringLiteral("respuesta no"));
            });
        }
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&] {
        char linea[4096];
        const ssize_t n = read(STDIN_FILENO, linea, sizeof linea - 1);
        if (n <= 0) {
            entrada.setEnabled(false);
            app.quit();
            return;
        }
        for (const QString& orden : QString::fromUtf8(linea, int(n)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString archivo = orden.section(QLatin1Char(' '), 1);
            if (orden.startsWith(QLatin1String("preguntar-tras "))) {
                antesDePreguntar = archivo;
            } else if (orden.startsWith(QLatin1String("ocupar "))) {
                decir(QStringLiteral("ocupado"));
                ocupado(archivo);
            } else if (orden == QLatin1String("fin")) {
                app.quit();
            }
        }
    });
    ventana.move(0, 0);
    ventana.show();
    alTenerTeclado(&ventana, [&] { return QStringLiteral("listo %1 %2").arg(ventana.winId()).arg(centro(borrar)); });
    return app.exec();
}
