#pragma once

#include <QLineEdit>

#include <functional>

namespace korva::db {
class DataSource;
class Field;
} // namespace korva::db

namespace korva::ui {

class FieldDataLink;

// A single-line edit box bound to a field. Typing puts the data set into edit; the
// typed text goes to the field when the focus leaves or when commit() is called.
// Without the focus it shows the field's display text, with the focus the plain
// text for typing. It is read-only while the field cannot be changed.
class DbEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DbEdit(QWidget *parent = nullptr);
    ~DbEdit() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);
    db::Field *field() const;

    bool isDataReadOnly() const;
    void setDataReadOnly(bool on);

    // Typed text that has not reached the field yet.
    bool hasPendingText() const { return m_pending; }
    // Writes pending text to the field; throws std::invalid_argument for text that is
    // not a value of the field's kind (the text stays pending).
    void commit();
    // Drops pending text and shows the field again.
    void reload();

    // The exit handler: runs when the focus leaves, after the typed text reached the
    // field (lookups and checks of the value). When it fails, the focus stays here.
    std::function<void(DbEdit &sender)> OnExit;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void userEdited();
    void showField();
    void updateEditable();

    FieldDataLink *m_link;
    bool m_pending = false;
};

} // namespace korva::ui
