#pragma once

#include <QObject>

// Base of the non-visual components that a window owns: the owner, as the QObject
// parent, deletes them with itself. InitComponent is the initialisation that every
// constructor of a component runs, and that may run again on a live component to
// bring it back to its freshly constructed settings.
// It declares no signals or slots, so it needs no meta-object of its own.
class TComponent : public QObject {
public:
    explicit TComponent(QObject *AOwner = nullptr) : QObject(AOwner) {}
    virtual void InitComponent() {}
};
