/*
 * Copies the sample layout field by field between a WAVE file's header and a QAudioFormat, one
 * function for each direction. The codec is copied only from file to format.
 */
#include "voicenoteformat.h"

#include <utils/audio/waveaudiofile.h>

#include <QAudioFormat>

namespace PEXARO_VIEWS_NAMESPACE {

void audioFormatFromWaveFile(QAudioFormat &format, Utils::WaveAudioFile const &file)
{
    format.setSampleSize(file.sampleSize());
    format.setSampleRate(file.sampleRate());
    format.setChannelCount(file.channelCount());
    format.setCodec(file.codec());
    // The cast keeps the value: QAudioFormat defines its byte orders by those of QSysInfo.
    format.setByteOrder(QAudioFormat::Endian(file.byteOrder()));
    // A file type other than UnsignedInt8 is taken as signed; the sample size was already set
    // above.
    format.setSampleType(file.sampleType() == Utils::WaveAudioFile::UnsignedInt8
                             ? QAudioFormat::UnSignedInt
                             : QAudioFormat::SignedInt);
}

void waveFileFromAudioFormat(Utils::WaveAudioFile &file, QAudioFormat const &format)
{
    file.setSampleSize(format.sampleSize());
    file.setSampleRate(format.sampleRate());
    file.setChannelCount(format.channelCount());
    file.setByteOrder(QSysInfo::Endian(format.byteOrder()));
    // Sample type and size share the header's bits-per-sample field: the
    // type, written last, decides it.
    file.setSampleType(format.sampleType() == QAudioFormat::UnSignedInt
                           ? Utils::WaveAudioFile::UnsignedInt8
                           : Utils::WaveAudioFile::SignedInt16);
}

} // namespace PEXARO_VIEWS_NAMESPACE
