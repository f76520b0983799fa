#include "image_decoder_windows.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <string>

namespace orvel::win {
namespace {

template <class T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

Error damaged() { return make_error(ErrorKind::image, "the image is damaged and cannot be decoded"); }

}  // namespace

Result<RgbaImage> decode_image(std::span<const std::uint8_t> file, shell::ImageFormat format) {
    // The UI thread is already in a single-threaded apartment; this only
    // balances the count.
    HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    struct Leave {
        bool joined;
        ~Leave() {
            if (joined) CoUninitialize();
        }
    } leave{SUCCEEDED(apartment)};

    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))))
        return make_error(ErrorKind::image, "the Windows Imaging Component is not available");
    Com<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()))))
        return damaged();
    // Only the decoder of the format the signature named, never a guess.
    const GUID& container = format == shell::ImageFormat::Png ? GUID_ContainerFormatPng : GUID_ContainerFormatIco;
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoder(container, nullptr, decoder.out())) ||
        FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand)))
        return damaged();
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.out()))) return damaged();
    Com<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return damaged();
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return damaged();
    // The caller checked the declared size; this guards against a decoder
    // that reports another before the buffer is made.
    if (std::uint64_t{width} * height * 4 > 256ull * 1024 * 1024) return damaged();

    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t{width} * height * 4);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(image.pixels.size()), image.pixels.data())))
        return damaged();
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) std::swap(image.pixels[i], image.pixels[i + 2]);
    return image;
}

}  // namespace orvel::win
