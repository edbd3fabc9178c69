// One order for all the user does, on a real X server (bare and under a
// window manager), at a person's speed (a click held 150 ms, keys 30 ms
// apart): a click on one box, keys, a click on another, keys. Each box holds
// exactly the keys typed after the click on it, and a save clicked after
// keys stores them, whatever came before: nothing, a turn of the wheel, a
// click on the window behind the dialog (which the dialog blocks), or the
// program stopped (SIGSTOP) while the whole burst is sent, then continued,
// so that the server hands it everything in one go. A click, a drag, a
// double click, a press let go elsewhere, a right click and a turn of the
// wheel made between keys end as the same steps made slowly; so does the main window's delete
// question with its answer typed at once after a search.
#include "annual/Frm_CP02.h"
#include "annual/ModuloCP02.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/Teclado.h"
#include "platform/Ventana.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/EventosX.h"
#include "support/Rafaga.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Rafagas;

namespace {

// A place the user clicks and types into: a box, or a grid's cell.
struct Lugar {
    QPointer<QWidget> w;
    int fila = -1, col = -1;

    QPoint Punto() const
    {
        if (auto* g = qobject_cast<Grilla*>(w.data()))
            return g->viewport()->mapToGlobal(g->visualRect(g->model()->index(fila, col)).center());
        // Near the left edge: the caret goes to the start of an empty box
        // (a masked box's first place) and after a short text.
        return w->mapToGlobal(QPoint(4, w->height() / 2));
    }
    QString Texto() const
    {
        if (auto* g = qobject_cast<Grilla*>(w.data()))
            return g->Editando() && g->Bookmark() == fila && g->Col() == col ? g->Text() : g->TextoCelda(fila, col);
        if (auto* m = qobject_cast<MaskEdBox*>(w.data())) return m->Text();
        if (auto* c = qobject_cast<QComboBox*>(w.data())) return c->currentText();
        if (auto* e = qobject_cast<QLineEdit*>(w.data())) return e->text();
        return QStringLiteral("(no box)");
    }
};

// What the burst makes, once all of it has come in: waited for a few
// seconds more (the program may still be handing on what it held); a wrong
// result stays wrong and is then reported by the checks that follow.
void Llegado(const std::function<bool()>& condicion)
{
    EventosX::Esperar(condicion, 10000, false);
}

std::string Foco()
{
    QWidget* f = QApplication::focusWidget();
    return "focus on " + (f ? f->objectName().toStdString() + " [" + f->metaObject()->className() + "]" : "nothing");
}

// A dialog shown modal over the window behind it, as the program shows its
// windows over the main one.
class ConVentanaDetras : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        detras = std::make_unique<Ventana>();
        detras->setObjectName(QStringLiteral("Detras"));
        detras->resize(900, 700);
        detras->move(0, 0);
        detras->show();
        ASSERT_TRUE(EventosX::Activa(detras.get()));
    }
    void TearDown() override
    {
        detras.reset();
        ConPerezJuan::TearDown();
    }

    // Shows `v` modal over the window behind, with the keyboard.
    void Mostrar(QWidget* v)
    {
        v->setParent(detras.get(), v->windowFlags() | Qt::Dialog);
        v->setWindowModality(Qt::ApplicationModal);
        v->show();
        ASSERT_TRUE(EventosX::Activa(v));
    }

    // A point of the window behind that the dialog does not cover.
    QPoint PuntoDetras(const QWidget* v) const
    {
        const QRect tapa = v->frameGeometry().adjusted(-2, -2, 2, 2);
        const QRect r = detras->rect().adjusted(8, 8, -8, -8);
        for (const QPoint& p : {r.topLeft(), r.bottomRight(), r.topRight(), r.bottomLeft()}) {
            const QPoint g = detras->mapToGlobal(p);
            if (!tapa.contains(g)) return g;
        }
        ADD_FAILURE() << "the dialog covers the whole window behind it";
        return detras->mapToGlobal(r.topLeft());
    }

    // The burst: a click on `a`, what `antes` puts there, `teclasA`, a click
    // on `b`, `teclasB`; then `fin` (a click on a save button), if given.
    Pasos Secuencia(QWidget* v, const Lugar& a, const QString& teclasA, const Lugar& b, const QString& teclasB,
                    Antes antes, QWidget* fin = nullptr) const
    {
        Pasos s = Clic(a.Punto());
        switch (antes) {
        case Antes::Rueda: {
            // One notch over the window's margin, beside its controls.
            s.push_back(Mover(v->mapToGlobal(QPoint(v->width() - 4, v->height() - 4))) +
                        QStringList{QStringLiteral("click"), QStringLiteral("5")});
            break;
        }
        case Antes::ClicDetras:
            s.push_back(Clic(PuntoDetras(v)).front());
            break;
        case Antes::Nada:
        case Antes::Detenido:
            break;
        }
        const auto mas = [&s](const Pasos& p) { s.insert(s.end(), p.begin(), p.end()); };
        mas(Tipear(teclasA));
        if (b.w) {
            mas(Clic(b.Punto()));
            mas(Tipear(teclasB));
        }
        if (fin) mas(Clic(fin->mapToGlobal(fin->rect().center())));
        return s;
    }

    // Sends the burst and waits until all of it has come in.
    bool Enviar(const Pasos& s, Antes antes)
    {
        Rafaga r(s, antes == Antes::Detenido);
        return Asentado(r) && r.Bien();
    }

    std::unique_ptr<Ventana> detras;
};

// A dialog with a box of every kind the program's windows have, and a button
// that keeps what they hold when it is clicked.
class Formulario : public Ventana {
public:
    explicit Formulario() : Ventana(nullptr)
    {
        setObjectName(QStringLiteral("Formulario"));
        texto = new QLineEdit(this);
        texto->setObjectName(QStringLiteral("Texto"));
        texto->setGeometry(10, 10, 160, 26);
        mascara = new MaskEdBox(this);
        mascara->setObjectName(QStringLiteral("Mascara"));
        mascara->SetMask(QStringLiteral("##/##"));
        mascara->setGeometry(10, 46, 160, 26);
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("Combo"));
        combo->setEditable(true);
        FijarTextoLibre(combo, true);
        combo->setGeometry(10, 82, 160, 26);
        filas.ReDim(0, 1, 0, 0);
        grilla = new Grilla(this);
        grilla->setObjectName(QStringLiteral("Grilla"));
        grilla->SetArray(&filas);
        grilla->ReBind();
        grilla->setGeometry(10, 118, 200, 100);
        guardar = new QPushButton(QStringLiteral("&Guardar"), this);
        guardar->setObjectName(QStringLiteral("Guardar"));
        guardar->setGeometry(10, 230, 100, 30);
        connect(guardar, &QPushButton::clicked, this, [this] {
            guardado = {texto->text(), mascara->Text(), combo->currentText(),
                        grilla->Editando() ? grilla->Text() : grilla->TextoCelda(grilla->Bookmark(), 0)};
        });
        otro = new QPushButton(QStringLiteral("Otro"), this);
        otro->setObjectName(QStringLiteral("Otro"));
        otro->setGeometry(120, 230, 100, 30);
        connect(otro, &QPushButton::clicked, this, [this] { ++otros; });
        // A list whose row, double clicked, opens a window of its own loop,
        // as the program's lists open a record.
        lista = new QListWidget(this);
        lista->setObjectName(QStringLiteral("Lista"));
        lista->addItems({QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")});
        lista->setGeometry(230, 10, 120, 100);
        connect(lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            QDialog hija(this);
            hija.setObjectName(QStringLiteral("Hija"));
            hija.setWindowTitle(item->text());
            auto* caja = new QLineEdit(&hija);
            caja->setObjectName(QStringLiteral("CajaHija"));
            caja->setGeometry(10, 10, 160, 26);
            auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &hija);
            aceptar->setGeometry(10, 46, 100, 30);
            aceptar->setDefault(true);
            connect(aceptar, &QPushButton::clicked, &hija, &QDialog::accept);
            hija.resize(200, 90);
            if (hija.exec() == QDialog::Accepted) abiertas << item->text() + QLatin1Char(':') + caja->text();
        });
        // A page that scrolls, with a box on it that leaves the wheel to the
        // page, as a box in a grid's cell leaves it to the grid.
        pagina = new QScrollArea(this);
        pagina->setObjectName(QStringLiteral("Pagina"));
        auto* hoja = new QWidget;
        hoja->resize(100, 600);
        enPagina = new QLineEdit(hoja);
        enPagina->setObjectName(QStringLiteral("EnPagina"));
        enPagina->setGeometry(4, 4, 90, 26);
        pagina->setWidget(hoja);
        pagina->setGeometry(230, 120, 120, 100);
        resize(360, 280);
    }
    void Vaciar()
    {
        grilla->TerminarEdicion();
        texto->clear();
        mascara->SetText(QString());
        combo->setEditText(QString());
        filas.SetValue(0, 0, QString());
        filas.SetValue(1, 0, QString());
        grilla->ReBind();
        guardado.clear();
        otros = 0;
        abiertas.clear();
        pagina->verticalScrollBar()->setValue(0);
        guardar->setFocus();
    }
    QLineEdit* texto;
    MaskEdBox* mascara;
    QComboBox* combo;
    XArrayDB filas;
    Grilla* grilla;
    QPushButton* guardar;
    QStringList guardado;
    QPushButton* otro;
    int otros = 0;
    QListWidget* lista;
    QScrollArea* pagina;
    QLineEdit* enPagina;
    // Each window the list opened and accepted: its row and what was typed into it.
    QStringList abiertas;
};

class OrdenEntrada : public ConVentanaDetras {};

// Every kind of box, two by two: each holds the keys typed after the click
// on it, and "Guardar" clicked after keys keeps them.
TEST_F(OrdenEntrada, EveryKindOfBoxHoldsItsOwnKeys)
{
    Formulario f;
    ASSERT_NO_FATAL_FAILURE(Mostrar(&f));
    const Lugar texto{f.texto}, mascara{f.mascara}, combo{f.combo}, celda1{f.grilla, 0, 0}, celda2{f.grilla, 1, 0};
    struct Caso {
        const char* que;
        Lugar a;
        const char* teclasA;
        const char* esperadoA;
        Lugar b;
        const char* teclasB;
        const char* esperadoB;
    };
    const Caso casos[] = {
        {"text, then masked", texto, "ab", "ab", mascara, "1234", "12/34"},
        {"masked, then combo", mascara, "5678", "56/78", combo, "cd", "cd"},
        {"combo, then grid cell", combo, "ef", "ef", celda1, "12", "12"},
        {"grid cell, then the next row's", celda1, "7", "7", celda2, "8", "8"},
        {"grid cell, then text", celda2, "34", "34", texto, "gh", "gh"},
    };
    for (Antes antes : kAntes) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.que << ", " << Nombre(antes));
            f.Vaciar();
            ASSERT_TRUE(EventosX::Activa(&f));
            ASSERT_TRUE(Enviar(Secuencia(&f, c.a, QString::fromLatin1(c.teclasA), c.b, QString::fromLatin1(c.teclasB),
                                         antes),
                               antes));
            // The edit of a cell left is in its row once the other box has the focus.
            Llegado([&] {
                return c.a.Texto() == QString::fromLatin1(c.esperadoA) && c.b.Texto() == QString::fromLatin1(c.esperadoB);
            });
            EXPECT_EQ(c.a.Texto(), QString::fromLatin1(c.esperadoA)) << Foco();
            EXPECT_EQ(c.b.Texto(), QString::fromLatin1(c.esperadoB)) << Foco();
        }
        // The save clicked after keys typed into each kind of box.
        for (const Lugar& l : {texto, mascara, combo, celda1}) {
            SCOPED_TRACE(testing::Message() << "save after keys in " << l.w->objectName().toStdString() << ", "
                                            << Nombre(antes));
            f.Vaciar();
            ASSERT_TRUE(EventosX::Activa(&f));
            ASSERT_TRUE(Enviar(Secuencia(&f, l, QStringLiteral("9876"), Lugar{}, QString(), antes, f.guardar), antes));
            Llegado([&] { return !f.guardado.isEmpty(); });
            ASSERT_EQ(f.guardado.size(), 4) << Foco() << " grid editing " << f.grilla->Editando() << " \""
                                            << f.grilla->Text().toStdString() << '"';
            const QString esperado = l.w == f.mascara ? QStringLiteral("98/76") : QStringLiteral("9876");
            EXPECT_TRUE(f.guardado.contains(esperado)) << f.guardado.join(QLatin1Char('|')).toStdString();
        }
    }
}

// The point of a line edit's text before its character `pos`.
QPoint PuntoEnTexto(QLineEdit* e, int pos)
{
    const int antes = e->cursorPosition();
    e->setCursorPosition(pos);
    const QRect r = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    e->setCursorPosition(antes);
    return e->mapToGlobal(QPoint(r.center().x(), e->height() / 2));
}

QPoint Centro(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// The left button pressed at `desde`, moved to `hasta` and let go there, as a hand drags.
QStringList Arrastre(const QPoint& desde, const QPoint& hasta)
{
    return Mover(desde) +
        QStringList{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.15")} +
        Mover(hasta) +
        QStringList{QStringLiteral("sleep"), QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")};
}

QStringList Doble(const QPoint& p)
{
    return Mover(p) + QStringList{QStringLiteral("click"),   QStringLiteral("--repeat"), QStringLiteral("2"),
                                  QStringLiteral("--delay"), QStringLiteral("80"),       QStringLiteral("1")};
}

// All a window shows and did that a click or a key may change.
std::string Estado(const Formulario& f)
{
    QWidget* foco = QApplication::focusWidget();
    return QStringLiteral(
               "text \"%1\", masked \"%8\", saved [%2], other %3, opened [%4], focus %5, box %6, menu %7, page at %9")
        .arg(f.texto->text(), f.guardado.join(QLatin1Char('|')))
        .arg(f.otros)
        .arg(f.abiertas.join(QLatin1Char('|')), foco ? foco->objectName() : QStringLiteral("none"),
             QApplication::activeModalWidget() && QApplication::activeModalWidget() != &f
                 ? QApplication::activeModalWidget()->objectName()
                 : QStringLiteral("none"),
             QApplication::activePopupWidget() ? QStringLiteral("open") : QStringLiteral("none"), f.mascara->Text())
        .arg(f.pagina->verticalScrollBar()->value())
        .toStdString();
}

// A click handed back is a click: it focuses, a drag selects, a double click
// is one (on a word, and on a list row that opens a window), a press let go
// on another button presses neither, a right click opens the menu Escape
// closes, a turn of the wheel over a box that leaves it to its page scrolls
// the page. Each gesture between keys ends as the same steps made slowly,
// idle and with the program stopped while the burst is sent.
TEST_F(OrdenEntrada, AClickHandedBackIsAClick)
{
    Formulario f;
    ASSERT_NO_FATAL_FAILURE(Mostrar(&f));
    struct Caso {
        const char* que;
        const char* texto; // what the text box holds before
        std::function<Pasos()> pasos;
        const char* esperado; // what it holds after
    };
    const std::vector<Caso> casos = {
        {"a drag selecting a word, between keys", "PEREZ JUAN",
         [&] {
             // Typing in another box first: the drag's press brings the focus.
             return Pasos{Clic(Centro(f.mascara))[0], Tipear(QStringLiteral("1"))[0],
                          Arrastre(PuntoEnTexto(f.texto, 0), PuntoEnTexto(f.texto, 5)), Tipear(QStringLiteral("Q"))[0]};
         },
         "Q JUAN"},
        {"a press on a button let go on another, between keys", "",
         [&] {
             return Pasos{Clic(PuntoEnTexto(f.texto, 0))[0], Tipear(QStringLiteral("5"))[0],
                          Arrastre(Centro(f.guardar), Centro(f.otro)), Tipear(QStringLiteral("6"))[0]};
         },
         "5"},
        {"a double click on a word, between keys", "PEREZ JUAN",
         [&] {
             return Pasos{Clic(Centro(f.mascara))[0], Tipear(QStringLiteral("1"))[0], Doble(PuntoEnTexto(f.texto, 8)),
                          Tipear(QStringLiteral("X"))[0]};
         },
         "PEREZ X"},
        {"a double click on a list row that opens a window, between keys", "",
         [&] {
             const QRect fila = f.lista->visualItemRect(f.lista->item(1));
             return Pasos{Clic(PuntoEnTexto(f.texto, 0))[0], Tipear(QStringLiteral("k"))[0],
                          Doble(f.lista->viewport()->mapToGlobal(fila.center())), Tipear(QStringLiteral("hija"))[0],
                          Tecla(QStringLiteral("Return"))};
         },
         "k"},
        {"a right click, Escape, between keys", "",
         [&] {
             const QPoint p = PuntoEnTexto(f.texto, 0);
             return Pasos{Clic(p)[0], Tipear(QStringLiteral("ab"))[0],
                          Mover(p) + QStringList{QStringLiteral("click"), QStringLiteral("3")},
                          Tecla(QStringLiteral("Escape")), Tipear(QStringLiteral("cd"))[0]};
         },
         "abcd"},
        {"a turn of the wheel over a box of a page that scrolls, between keys", "",
         [&] {
             const QPoint p = PuntoEnTexto(f.texto, 0);
             return Pasos{Clic(p)[0], Tipear(QStringLiteral("ab"))[0],
                          Mover(Centro(f.enPagina)) + QStringList{QStringLiteral("click"), QStringLiteral("5")},
                          Tipear(QStringLiteral("cd"))[0]};
         },
         "abcd"},
    };
    // Two runs' clicks are never one gesture: a run starts once Qt would no
    // longer take its first press as the second (or third) of the last run's.
    QElapsedTimer desdeLaUltima;
    const int doble = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto preparar = [&] {
            if (desdeLaUltima.isValid()) EventosX::Esperar([&] { return desdeLaUltima.elapsed() > doble; });
            f.Vaciar();
            f.texto->setText(QString::fromLatin1(c.texto));
            f.lista->setCurrentRow(-1);
            ASSERT_TRUE(EventosX::Activa(&f));
        };
        ASSERT_NO_FATAL_FAILURE(preparar());
        ASSERT_TRUE(PasoAPaso(c.pasos()));
        desdeLaUltima.start();
        const std::string lento = Estado(f);
        std::printf("%s, slowly: %s\n", c.que, lento.c_str());
        EXPECT_EQ(f.texto->text().toStdString(), c.esperado) << lento;
        for (Antes antes : {Antes::Nada, Antes::Detenido}) {
            SCOPED_TRACE(Nombre(antes));
            ASSERT_NO_FATAL_FAILURE(preparar());
            ASSERT_TRUE(Enviar(c.pasos(), antes));
            desdeLaUltima.start();
            Llegado([&] { return Estado(f) == lento; });
            EXPECT_EQ(Estado(f), lento);
        }
    }
}

// The taxpayer dialog: "Domicilio" then "Teléfono", each with its own keys,
// and "Aceptar" clicked after keys stores them.
TEST_F(OrdenEntrada, TheTaxpayerDialogKeepsEachBoxsKeysAndStoresThem)
{
    SqliteCrudo crudo(base->Archivo());
    for (Antes antes : kAntes) {
        SCOPED_TRACE(Nombre(antes));
        {
            Frm_Id_Contrib d(nullptr, cmd);
            ASSERT_TRUE(d.Activar());
            ASSERT_NO_FATAL_FAILURE(Mostrar(&d));
            d.Text1[1]->clear();
            d.Text1[2]->clear();
            d.Text1[0]->setFocus();
            ASSERT_TRUE(Enviar(Secuencia(&d, Lugar{d.Text1[1]}, QStringLiteral("77"), Lugar{d.Text1[2]},
                                         QStringLiteral("88"), antes),
                               antes));
            Llegado([&] { return d.Text1[1]->text() == "77" && d.Text1[2]->text() == "88"; });
            EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("77")) << Foco();
            EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("88")) << Foco();
            d.reject();
        }
        Frm_Id_Contrib d(nullptr, cmd);
        ASSERT_TRUE(d.Activar());
        ASSERT_NO_FATAL_FAILURE(Mostrar(&d));
        d.Text1[1]->clear();
        d.Text1[0]->setFocus();
        ASSERT_TRUE(Enviar(Secuencia(&d, Lugar{d.Text1[1]}, QStringLiteral("99"), Lugar{}, QString(), antes,
                                     d.Cmd_Aceptar),
                           antes));
        EXPECT_TRUE(EventosX::Esperar([&] { return !d.isVisible(); }));
        EXPECT_EQ(crudo.Valor(QStringLiteral("SELECT CMD_Domicilio FROM CMD WHERE CMD_ID = %1").arg(cmd)).toString(),
                  QStringLiteral("99"));
    }
}

// CP02 opened by a click on the main window, then at once Alt+N ("Nuevo")
// and the year: the year stands whole in the box "Nuevo" empties.
TEST_F(OrdenEntrada, TheYearTypedAtOnceAfterCP02OpensByAClickStandsWhole)
{
    Dlg::Guion guion;
    guion.alPreguntar = [](const Dlg::Pregunta&) { EventosX::ResponderCaja(); };
    detras->hide();
    Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
    Modulos::Olvidar();
    RegistrarAnual();
    Frm_Principal* p = Frm_Principal::Instancia();
    p->show();
    ASSERT_TRUE(EventosX::Activa(p, EventosX::kArranque));
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(EventosX::Esperar([p] {
            return QApplication::activeWindow() == p && EventosX::FocoX(p) && !QApplication::activeModalWidget() &&
                p->Picture2->isEnabled() && p->Cmd_Cp02->isEnabled();
        }));
        const QPoint b = p->Cmd_Cp02->mapToGlobal(p->Cmd_Cp02->rect().center());
        // One xdotool call: the keys follow the click's release at once.
        Rafaga r({Mover(b) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                                         QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1"),
                                         QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"),
                                         QStringLiteral("alt+n"), QStringLiteral("2"), QStringLiteral("0"),
                                         QStringLiteral("2"), QStringLiteral("4")}},
                 false);
        // CP02 runs its own loop: it is looked at, and closed, from inside it.
        QString visto;
        bool cerrada = false;
        QTimer reloj;
        QElapsedTimer desde;
        desde.start();
        QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
            auto* v = qobject_cast<Frm_CP02*>(QApplication::activeModalWidget());
            if (!v || !r.Termino() || Teclado::TeclasEnEspera() != 0) {
                if (desde.elapsed() > EventosX::kEspera) reloj.stop();
                return;
            }
            QGuiApplication::sync();
            QCoreApplication::processEvents();
            if (v->Entero(0)->text() != QStringLiteral("2024") && desde.elapsed() < 5000) return;
            visto = v->Entero(0)->text();
            reloj.stop();
            cerrada = true;
            v->reject();
        });
        reloj.start(20);
        ASSERT_TRUE(EventosX::Esperar([&] { return cerrada; }))
            << "burst ended " << r.Termino() << ", held " << Teclado::TeclasEnEspera();
        EXPECT_EQ(visto, QStringLiteral("2024"));
    }
}

// The main window's search box holding typed text, then a click on "Borrar"
// and at once the key that answers its question (Enter, Alt+N and Escape
// all say "No"): leaving the box runs the search, and then the question is
// asked once and answered by the key, nothing deleted; idle and with the
// program stopped while the burst is sent.
TEST_F(OrdenEntrada, TheDeleteQuestionTakesTheKeyTypedAtOnceAfterASearch)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    detras->hide();
    Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
    Modulos::Olvidar();
    Frm_Principal* p = Frm_Principal::Instancia();
    p->show();
    ASSERT_TRUE(EventosX::Activa(p, EventosX::kArranque));
    SqliteCrudo crudo(base->Archivo());
    for (const char* tecla : {"Return", "alt+n", "Escape"}) {
        for (const auto& [lento, detenido] : {std::pair{true, false}, {false, false}, {false, true}}) {
            // Slowly the steps come out the same whatever the key (each says "No").
            if (lento && std::string(tecla) != "Return") continue;
            SCOPED_TRACE(testing::Message() << tecla
                                            << (lento          ? ", slowly"
                                                    : detenido ? ", program stopped"
                                                               : ", idle"));
            guion.Olvidar();
            ASSERT_TRUE(EventosX::Esperar([p] {
                return QApplication::activeWindow() == p && EventosX::FocoX(p) && !QApplication::activeModalWidget() &&
                    p->Cmd_BajaContrib->isEnabled();
            }));
            p->Txt_Buscar->clear();
            const QPoint caja = p->Txt_Buscar->mapToGlobal(QPoint(4, p->Txt_Buscar->height() / 2));
            const QPoint borrar = p->Cmd_BajaContrib->mapToGlobal(p->Cmd_BajaContrib->rect().center());
            Pasos s = Clic(caja);
            s.push_back(Tipear(QStringLiteral("PEREZ"))[0]);
            s.push_back({QStringLiteral("sleep"), QStringLiteral("0.3")});
            s.push_back(Clic(borrar)[0]);
            s.push_back({QStringLiteral("key"), QString::fromLatin1(tecla)});
            if (lento) {
                ASSERT_TRUE(PasoAPaso(s));
            } else {
                // The click's release and the key in one xdotool call: the key follows it at once.
                s[s.size() - 2] += s.back();
                s.pop_back();
                ASSERT_TRUE(Enviar(s, detenido ? Antes::Detenido : Antes::Nada));
            }
            Llegado([&] { return guion.Preguntas().size() == 1 && !QApplication::activeModalWidget(); });
            EXPECT_EQ(guion.Preguntas().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(QApplication::activeModalWidget()) << "the question is still open";
            EXPECT_EQ(crudo.Valor(QStringLiteral("SELECT COUNT(*) FROM CMD")).toInt(), 1);
            if (auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget())) caja->reject();
        }
    }
}

} // namespace
