#pragma once

class QString;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Application {

// Base of the data model's XML value holders. The base reads and writes
// nothing; holders that carry data override both by hiding them.
class DomElement
{
public:
    DomElement();

    void read(QXmlStreamReader &reader);
    void write(QXmlStreamWriter &writer, QString const &tagName) const;
};

} // namespace Application
