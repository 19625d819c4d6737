#include "engine/record/VideoEncoder.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct VideoEncoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t videoPts = 0, audioPts = 0;
    std::vector<float> pendingAudio;  // interleaved stereo, less than one encoder frame
    glm::ivec2 source{0};
    bool headerWritten = false, finished = false;

    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            if (format->pb != nullptr)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends `frame` (null: flush) and writes what the encoder hands back.
    bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
        int rc = avcodec_send_frame(codec, frame);
        if (rc < 0) {
            error = "cannot encode: " + AvError(rc);
            return false;
        }
        for (;;) {
            rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0) {
                error = "cannot encode: " + AvError(rc);
                return false;
            }
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = av_interleaved_write_frame(format, packet);
            if (rc < 0) {
                error = "cannot write the video: " + AvError(rc);
                return false;
            }
        }
    }

    bool EncodeAudioFrame(const float* interleaved, int frames, std::string& error) {
        if (av_frame_make_writable(sound) < 0) {
            error = "cannot encode the sound";
            return false;
        }
        auto* left = reinterpret_cast<float*>(sound->data[0]);
        auto* right = reinterpret_cast<float*>(sound->data[1]);
        for (int i = 0; i < audio->frame_size; ++i) {
            left[i] = i < frames ? interleaved[2 * i] : 0.0f;
            right[i] = i < frames ? interleaved[2 * i + 1] : 0.0f;
        }
        sound->pts = audioPts;
        audioPts += audio->frame_size;
        return Encode(audio, audioStream, sound, error);
    }
};

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::filesystem::path& file, glm::ivec2 size,
                                                 int fps, int sampleRate, std::string& error) {
    // The encoders' statistics are for their developers; failures come back as codes.
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder());
    encoder->impl_ = std::make_unique<Impl>();
    Impl& m = *encoder->impl_;
    const std::string name = file.string();
    auto fail = [&](const std::string& what, int rc) {
        error = "cannot record '" + name + "': " + what + (rc < 0 ? ": " + AvError(rc) : "");
        return nullptr;
    };
    m.source = size;
    encoder->size_ = {size.x & ~1, size.y & ~1};
    if (encoder->size_.x < 2 || encoder->size_.y < 2 || fps <= 0)
        return fail("bad picture size or frame rate", 0);
    int rc = avformat_alloc_output_context2(&m.format, nullptr, "mp4", name.c_str());
    if (rc < 0 || m.format == nullptr)
        return fail("no MP4 muxer", rc);

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr)
        h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (h264 == nullptr)
        return fail("no H.264 encoder in libavcodec", 0);
    m.video = avcodec_alloc_context3(h264);
    m.video->width = encoder->size_.x;
    m.video->height = encoder->size_.y;
    m.video->time_base = AVRational{1, fps};
    m.video->framerate = AVRational{fps, 1};
    m.video->pix_fmt = AV_PIX_FMT_YUV420P;
    m.video->gop_size = fps * 2;
    m.video->color_range = AVCOL_RANGE_MPEG;
    m.video->colorspace = AVCOL_SPC_SMPTE170M;
    av_opt_set(m.video->priv_data, "preset", "veryfast", 0);
    av_opt_set(m.video->priv_data, "crf", "20", 0);
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER)
        m.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(m.video, h264, nullptr)) < 0)
        return fail("cannot open the H.264 encoder", rc);
    m.videoStream = avformat_new_stream(m.format, nullptr);
    avcodec_parameters_from_context(m.videoStream->codecpar, m.video);
    m.videoStream->time_base = m.video->time_base;
    m.videoStream->avg_frame_rate = m.video->framerate;

    if (sampleRate > 0) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac == nullptr)
            return fail("no AAC encoder in libavcodec", 0);
        m.audio = avcodec_alloc_context3(aac);
        m.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m.audio->sample_rate = sampleRate;
        av_channel_layout_default(&m.audio->ch_layout, 2);
        m.audio->bit_rate = 160000;
        m.audio->time_base = AVRational{1, sampleRate};
        if (m.format->oformat->flags & AVFMT_GLOBALHEADER)
            m.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = avcodec_open2(m.audio, aac, nullptr)) < 0)
            return fail("cannot open the AAC encoder", rc);
        m.audioStream = avformat_new_stream(m.format, nullptr);
        avcodec_parameters_from_context(m.audioStream->codecpar, m.audio);
        m.audioStream->time_base = m.audio->time_base;
        m.sound = av_frame_alloc();
        m.sound->format = AV_SAMPLE_FMT_FLTP;
        m.sound->nb_samples = m.audio->frame_size;
        m.sound->sample_rate = sampleRate;
        av_channel_layout_copy(&m.sound->ch_layout, &m.audio->ch_layout);
        if ((rc = av_frame_get_buffer(m.sound, 0)) < 0)
            return fail("out of memory", rc);
    }

    m.picture = av_frame_alloc();
    m.picture->format = AV_PIX_FMT_YUV420P;
    m.picture->width = encoder->size_.x;
    m.picture->height = encoder->size_.y;
    if ((rc = av_frame_get_buffer(m.picture, 0)) < 0)
        return fail("out of memory", rc);
    m.scale = sws_getContext(encoder->size_.x, encoder->size_.y, AV_PIX_FMT_RGBA, encoder->size_.x,
                             encoder->size_.y, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr,
                             nullptr);
    m.packet = av_packet_alloc();
    if (m.scale == nullptr || m.packet == nullptr)
        return fail("cannot convert the pictures", 0);
    if ((rc = avio_open(&m.format->pb, name.c_str(), AVIO_FLAG_WRITE)) < 0)
        return fail("cannot open the file", rc);
    if ((rc = avformat_write_header(m.format, nullptr)) < 0)
        return fail("cannot write the header", rc);
    m.headerWritten = true;
    return encoder;
}

VideoEncoder::~VideoEncoder() {
    if (impl_ && impl_->headerWritten && !impl_->finished) {
        std::string ignored;
        Finish(ignored);
    }
}

bool VideoEncoder::AddFrame(const std::uint8_t* rgba, std::string& error) {
    Impl& m = *impl_;
    if (av_frame_make_writable(m.picture) < 0) {
        error = "cannot encode the picture";
        return false;
    }
    const std::uint8_t* planes[1] = {rgba};
    const int strides[1] = {m.source.x * 4};
    sws_scale(m.scale, planes, strides, 0, size_.y, m.picture->data, m.picture->linesize);
    m.picture->pts = m.videoPts++;
    return m.Encode(m.video, m.videoStream, m.picture, error);
}

bool VideoEncoder::AddAudio(const float* samples, int frames, std::string& error) {
    Impl& m = *impl_;
    if (m.audio == nullptr || frames <= 0)
        return true;
    m.pendingAudio.insert(m.pendingAudio.end(), samples, samples + 2 * frames);
    const std::size_t chunk = static_cast<std::size_t>(m.audio->frame_size) * 2;
    std::size_t used = 0;
    while (m.pendingAudio.size() - used >= chunk) {
        if (!m.EncodeAudioFrame(m.pendingAudio.data() + used, m.audio->frame_size, error))
            return false;
        used += chunk;
    }
    m.pendingAudio.erase(m.pendingAudio.begin(), m.pendingAudio.begin() + used);
    return true;
}

bool VideoEncoder::Finish(std::string& error) {
    Impl& m = *impl_;
    if (m.finished)
        return true;
    m.finished = true;
    bool ok = true;
    if (m.audio != nullptr && !m.pendingAudio.empty())
        ok = m.EncodeAudioFrame(m.pendingAudio.data(), static_cast<int>(m.pendingAudio.size() / 2),
                                error);
    ok = ok && m.Encode(m.video, m.videoStream, nullptr, error);
    if (ok && m.audio != nullptr)
        ok = m.Encode(m.audio, m.audioStream, nullptr, error);
    int rc = av_write_trailer(m.format);
    if (ok && rc < 0) {
        error = "cannot finish the video: " + AvError(rc);
        ok = false;
    }
    rc = avio_closep(&m.format->pb);
    if (ok && rc < 0) {
        error = "cannot close the video: " + AvError(rc);
        ok = false;
    }
    return ok;
}

}  // namespace engine
