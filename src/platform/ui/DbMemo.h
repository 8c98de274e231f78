#pragma once

#include <QPlainTextEdit>

namespace korva::db {
class DataSource;
class Field;
} // namespace korva::db

namespace korva::ui {

class FieldDataLink;

// A multi-line text box bound to a text field; typing puts the data set into edit,
// the text goes to the field when the focus leaves or when commit() is called.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DbMemo(QWidget *parent = nullptr);
    ~DbMemo() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);
    db::Field *field() const;

    bool isDataReadOnly() const;
    void setDataReadOnly(bool on);

    bool hasPendingText() const { return m_pending; }
    void commit();
    void reload();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void userEdited();
    void updateEditable();

    FieldDataLink *m_link;
    bool m_pending = false;
    bool m_loading = false;
};

} // namespace korva::ui
