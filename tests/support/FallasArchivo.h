#pragma once
// File faults a test can cause from outside, besides a full disk (DiscoLleno):
//
//   CarpetaSoloLectura ro(carpeta);   // nothing new can be made in it
//   LimiteTamano limite;              // no file of the process may grow
//
// Tests run as root, for whom a folder's permissions mean nothing: while a
// CarpetaSoloLectura lives, the thread also leaves aside the capabilities that
// override them (it keeps them permitted and takes them back at the end).
#include <QString>
#include <functional>

class DiscoLleno;

class CarpetaSoloLectura {
public:
    explicit CarpetaSoloLectura(const QString& carpeta);
    ~CarpetaSoloLectura();
    CarpetaSoloLectura(const CarpetaSoloLectura&) = delete;
    CarpetaSoloLectura& operator=(const CarpetaSoloLectura&) = delete;
    bool Valida() const { return valida_; }
    QString Motivo() const { return motivo_; }

private:
    QString carpeta_;
    unsigned permisos_ = 0;
    bool capacidades_ = false;
    bool valida_ = false;
    QString motivo_;
};

// The process's file-size limit at `bytes` (0: no file may grow), with the
// signal it raises ignored, so that a write past it fails with EFBIG; the
// former limit and signal come back at the end.
class LimiteTamano {
public:
    explicit LimiteTamano(unsigned long long bytes = 0);
    ~LimiteTamano();
    LimiteTamano(const LimiteTamano&) = delete;
    LimiteTamano& operator=(const LimiteTamano&) = delete;

private:
    unsigned long long anterior_ = 0;
    void (*senal_)(int) = nullptr;
};

// `accion` run while `carpeta`, on `disco`, cannot be written: the disk full
// (`lleno`; emptied again afterwards) or the folder read-only. `causa` gets
// the program's words for a full disk (nothing for a read-only folder). A
// read-only folder that cannot be had is a fatal failure of the test (call
// it under ASSERT_NO_FATAL_FAILURE).
void SinEscritura(DiscoLleno& disco, bool lleno, const QString& carpeta, const std::function<void()>& accion,
                  QString* causa);
