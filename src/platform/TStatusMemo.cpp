#include "platform/TStatusMemo.h"

TStatusMemo::TStatusMemo(QWidget *parent) : QWidget(parent) { QWidget::setVisible(false); }

void TStatusMemo::Clear() { Lines.Lines.clear(); }

void TStatusMemo::setVisible(bool) { QWidget::setVisible(false); }
