/*
 * Forwards text reads and writes to the given QLineEdit, which it never deletes.
 */
#include "TextBoxAdapter.h"

#include <QLineEdit>

TextBoxAdapter::TextBoxAdapter(QLineEdit* edit) : m_edit(edit) {}

QString TextBoxAdapter::Text() const { return m_edit->text(); }
void TextBoxAdapter::setText(const QString& text) { m_edit->setText(text); }
