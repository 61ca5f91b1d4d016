#include "colorfilterreader.h"

#include <spectrane/spectra/spectrum.h>

#include <QByteArray>
#include <QIODevice>
#include <QTextCodec>

#include <cmath>

namespace Application {
namespace Internal {

namespace {

// No number is written with more characters than this.
int const maximumPartLength = 256;
// The first line becomes the name when it holds text; longer is no name.
int const maximumNameLineLength = 65536;
qint64 const chunkSize = 65536;

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// UTF-8 as the files are meant to be; the writer's Latin-1 where a line is
// no valid UTF-8, so that a name written here reads back the same.
QString decodeLine(QByteArray const &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    QString const text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(bytes);
}

class ColorFilterFileReader
{
public:
    ColorFilterFileReader(QString const &defaultName, ColorFilterFileContent &content)
        : m_content(content)
    {
        m_content = ColorFilterFileContent();
        m_content.name = defaultName;
        m_part.reserve(maximumPartLength);
    }

    // False when the file is refused.
    bool feed(char const *data, qint64 size);
    bool finish();
    bool stopped() const { return m_stopped; }

private:
    enum class Outcome { Continue, Stop, Refuse };

    // A comma or the end of a line.
    Outcome atBreak(bool lineEnd);
    Outcome endPart();
    Outcome endLine();
    Outcome number(double v);
    Outcome value(double v);
    bool isNextWavelength(double v) const;

    ColorFilterFileContent &m_content;
    int m_state = 0;
    int m_expected = 0;
    int m_lineIndex = 0;

    QByteArray m_part;
    bool m_partOverlong = false;
    // Every byte but white space counts as text; non-ASCII bytes may still
    // be white space of the text form.
    bool m_partHasText = false;
    bool m_partAscii = true;
    bool m_afterNul = false;

    QByteArray m_firstLine;
    bool m_firstLineTooLong = false;
    bool m_nameFromFirstLine = false;
    // Reading stopped on the first line that names the filter: the rest of
    // that line is still taken for the name.
    bool m_finishingName = false;

    int m_numbersOnLine = 0;
    bool m_hasWavelength = false;
    double m_wavelength = 0.0;
    bool m_hasPointValue = false;
    double m_pointValue = 0.0;

    bool m_stopped = false;
};

bool ColorFilterFileReader::feed(char const *data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        char const c = data[i];
        Outcome outcome = Outcome::Continue;
        if (c == '\n') {
            outcome = atBreak(true);
        } else if (c == '\r' || m_afterNul) {
            continue;
        } else if (c == '\0') {
            m_afterNul = true;
            continue;
        } else {
            if (m_lineIndex == 0) {
                if (m_firstLine.size() < maximumNameLineLength)
                    m_firstLine.append(c);
                else
                    m_firstLineTooLong = true;
            }
            if (m_finishingName) {
                if (m_firstLineTooLong)
                    return false;
                continue;
            }
            if (m_firstLineTooLong && m_nameFromFirstLine)
                return false;
            if (c == ',') {
                outcome = atBreak(false);
            } else {
                if (!isAsciiSpace(c))
                    m_partHasText = true;
                if (static_cast<unsigned char>(c) >= 0x80)
                    m_partAscii = false;
                if (m_part.size() < maximumPartLength)
                    m_part.append(c);
                else
                    m_partOverlong = true;
                // Text that cannot end well is refused without reading on:
                // after the first line, or as a name longer than any name.
                if (m_partOverlong && m_partHasText && (m_lineIndex != 0 || m_firstLineTooLong))
                    outcome = Outcome::Refuse;
            }
        }
        if (outcome == Outcome::Refuse)
            return false;
        if (outcome == Outcome::Stop) {
            m_stopped = true;
            return true;
        }
    }
    return true;
}

bool ColorFilterFileReader::finish()
{
    if (m_stopped)
        return true;
    // The end of the data ends the last line.
    Outcome const outcome = atBreak(true);
    if (outcome == Outcome::Stop)
        m_stopped = true;
    return outcome != Outcome::Refuse;
}

ColorFilterFileReader::Outcome ColorFilterFileReader::atBreak(bool lineEnd)
{
    if (!m_finishingName) {
        Outcome const outcome = endPart();
        if (outcome == Outcome::Refuse)
            return outcome;
        if (outcome == Outcome::Stop) {
            if (!lineEnd && m_lineIndex == 0 && m_nameFromFirstLine) {
                m_finishingName = true;
                return Outcome::Continue;
            }
            if (lineEnd && endLine() == Outcome::Refuse)
                return Outcome::Refuse;
            return Outcome::Stop;
        }
    }
    if (!lineEnd)
        return Outcome::Continue;
    bool const finishingName = m_finishingName;
    m_finishingName = false;
    Outcome const outcome = endLine();
    return finishingName && outcome != Outcome::Refuse ? Outcome::Stop : outcome;
}

ColorFilterFileReader::Outcome ColorFilterFileReader::endPart()
{
    bool const overlong = m_partOverlong;
    bool const hasText = m_partHasText;
    bool const ascii = m_partAscii;
    m_partOverlong = false;
    m_partHasText = false;
    m_partAscii = true;

    bool isNumber = false;
    double v = 0.0;
    if (overlong || !hasText) {
        m_part.resize(0);
        if (!hasText)
            return Outcome::Continue;
    } else {
        float f = 0.0f;
        if (ascii) {
            // The common case, parsed as the text form would be.
            f = m_part.toFloat(&isNumber);
        } else {
            QString const text = QString::fromUtf8(m_part);
            if (text.trimmed().isEmpty()) {
                m_part.resize(0);
                return Outcome::Continue;
            }
            f = text.toFloat(&isNumber);
        }
        m_part.resize(0);
        v = double(f);
    }
    if (!isNumber) {
        if (m_lineIndex != 0)
            return Outcome::Refuse;
        m_nameFromFirstLine = true;
        m_state = 0;
        return Outcome::Continue;
    }
    if (!std::isfinite(v))
        return Outcome::Refuse;
    return number(v);
}

ColorFilterFileReader::Outcome ColorFilterFileReader::number(double v)
{
    switch (m_state) {
    case 0:
        m_content.start = v;
        m_state = 1;
        break;
    case 1:
        m_content.end = v;
        m_state = 2;
        break;
    case 2:
        if (m_lineIndex <= 1) {
            m_content.step = v;
            m_expected = Spectrane::Spectrum::length(m_content.start, m_content.end, v);
            m_state = 3;
        } else if (v >= 1.0 && v <= 20.0) {
            m_content.step = v;
            m_expected = Spectrane::Spectrum::length(m_content.start, m_content.end, v);
        } else {
            m_content.step = 1.0;
            m_expected = Spectrane::Spectrum::length(m_content.start, m_content.end, 1.0);
            m_content.values.append(v);
            m_state = 4;
        }
        break;
    case 3:
        if (m_lineIndex <= 1)
            m_content.thickness = v;
        else
            m_content.values.append(v);
        m_state = 4;
        break;
    default: {
        if (m_content.values.size() >= m_expected)
            return Outcome::Stop;
        int const position = m_numbersOnLine++;
        // A line "wavelength,value" as the writer puts each grid point: the
        // wavelength is no value.
        if (position == 0 && m_lineIndex >= 1 && isNextWavelength(v)) {
            m_hasWavelength = true;
            m_wavelength = v;
            return Outcome::Continue;
        }
        if (position == 1 && m_hasWavelength) {
            m_hasPointValue = true;
            m_pointValue = v;
            return Outcome::Continue;
        }
        if (m_hasWavelength) {
            // More than two numbers: the first was a value after all.
            m_hasWavelength = m_hasPointValue = false;
            if (value(m_wavelength) == Outcome::Stop || value(m_pointValue) == Outcome::Stop)
                return Outcome::Stop;
        }
        return value(v);
    }
    }
    ++m_numbersOnLine;
    return Outcome::Continue;
}

ColorFilterFileReader::Outcome ColorFilterFileReader::value(double v)
{
    if (m_content.values.size() >= m_expected)
        return Outcome::Stop;
    m_content.values.append(v);
    return Outcome::Continue;
}

bool ColorFilterFileReader::isNextWavelength(double v) const
{
    double const step = m_content.step;
    if (!(step > 0.0) || !std::isfinite(step))
        return false;
    double const wavelength = m_content.start + m_content.values.size() * step;
    // The writer prints six significant digits.
    double const tolerance = 1e-5 * std::fabs(wavelength) + 1e-3 * step;
    return std::fabs(v - wavelength) <= tolerance;
}

ColorFilterFileReader::Outcome ColorFilterFileReader::endLine()
{
    Outcome outcome = Outcome::Continue;
    if (m_hasWavelength) {
        outcome = value(m_hasPointValue ? m_pointValue : m_wavelength);
        m_hasWavelength = m_hasPointValue = false;
    }
    if (m_lineIndex == 0 && m_nameFromFirstLine) {
        // A first line longer than any name holds no filter's name.
        if (m_firstLineTooLong)
            return Outcome::Refuse;
        m_content.name = decodeLine(m_firstLine);
    }
    if (m_lineIndex == 0)
        m_firstLine.clear();
    ++m_lineIndex;
    m_numbersOnLine = 0;
    m_afterNul = false;
    return outcome;
}

} // namespace

bool readColorFilterFile(QIODevice *device, QString const &defaultName,
                         ColorFilterFileContent &content, bool &stoppedEarly)
{
    ColorFilterFileReader reader(defaultName, content);
    stoppedEarly = false;
    QByteArray buffer(int(chunkSize), Qt::Uninitialized);
    // A device that could not be opened for reading reads as empty.
    while (device->isReadable() && !reader.stopped()) {
        qint64 const read = device->read(buffer.data(), chunkSize);
        if (read <= 0)
            break;
        if (!reader.feed(buffer.constData(), read))
            return false;
    }
    if (reader.stopped()) {
        stoppedEarly = true;
        return true;
    }
    return reader.finish();
}

} // namespace Internal
} // namespace Application
