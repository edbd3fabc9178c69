#pragma once
// Whether an object that another keeps a plain pointer to is still there.
// A window's arrays and recordsets are its members, destroyed before the
// grids that show them (children, destroyed with the window's base), and Qt
// still hides and lays out those grids then. The object carries a Testigo;
// the keeper takes Seguir() and, once the object is gone, finds it expired
// and reads nothing. A copy or move of the object is another object with a
// witness of its own; assigning to it keeps its own.
#include <memory>

class Testigo {
public:
    Testigo() = default;
    Testigo(const Testigo&) {}
    Testigo& operator=(const Testigo&) { return *this; }

    std::weak_ptr<const void> Seguir() const { return vivo_; }

private:
    std::shared_ptr<const void> vivo_ = std::make_shared<const char>(0);
};
