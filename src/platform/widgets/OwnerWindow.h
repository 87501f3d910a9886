#pragma once

class QWidget;

// The window a box or dialog of the platform opens over: the modal dialog in
// front, else the active window (the one whose button asked), else none.
QWidget* ownerWindow();
