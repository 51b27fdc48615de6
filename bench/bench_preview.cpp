// SPDX-License-Identifier: GPL-2.0-or-later
// One preview update of a 6000 × 4000 JPEG plus one paint of the preview, against
// reading the file and one libjpeg decode of it at 1/8 scale; within 2 times the peer.
// The first preview of a new selection (two pictures selected in turn, so each update
// decodes) against libjpeg's reduced decode and Qt's scaled read of the same file.
#include "bench_timing.h"
#include "browser/browser.h"
#include "browser/preview.h"
#include "platform/files/files.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/image.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

using namespace minateru;

namespace {

constexpr int kRuns = 15;

// A photo-like picture: smooth colour with fine noise, so the file has the size and
// entropy of a real photograph rather than of a flat area.
std::string MakePicture(const std::string& folder, const char* name = "big.jpg", uint32_t seed = 12345)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    uint32_t s = seed;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            s = s * 1664525u + 1013904223u;
            const int n = int(s >> 28);
            row[x] = qRgb((x / 24 + n) & 0xFF, (y / 16 + n) & 0xFF, ((x + y) / 40 + n) & 0xFF);
        }
    }
    const std::string path = folder + "/" + name;
    if (!image.save(QString::fromStdString(path), "JPEG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
    return path;
}

// The peer: the file read whole, then libjpeg's own decode at 1/denom with its defaults.
void DecodeScaled(const std::string& path, int denom)
{
    std::string data;
    if (!ReadWholeFile(path, data))
        std::exit(2);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denom);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> pixels(std::size_t(cinfo.output_width) * 3 * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// The reduction libjpeg offers that still covers size: 1/8, 1/4, 1/2 or none.
int ScaleDenominator(QSize picture, QSize size)
{
    for (int denom = 8; denom > 1; denom /= 2)
        if ((picture.width() + denom - 1) / denom >= size.width() &&
            (picture.height() + denom - 1) / denom >= size.height())
            return denom;
    return 1;
}

// The other peer: Qt's JPEG reader asked for the picture at size.
void QtScaledRead(const std::string& path, QSize size)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setScaledSize(size);
    if (reader.read().isNull())
        std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "minateru-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 2;
    const std::string path = MakePicture(folder);
    // Other bytes, so that selecting it after the first one decodes again.
    const std::string other = MakePicture(folder, "big2.jpg", 54321);

    TDriveComboBox drives;
    TDirectoryListBox dirList;
    TFileListBox fileList;
    TFilterComboBox filter;
    dirList.SetFileList(&fileList);
    filter.SetFileList(&fileList);
    filter.SetFilter("JPEG|*.jpg");
    fileList.SetMask(filter.Mask());
    dirList.SetDirectory(folder);
    fileList.SelectFilePath(path);

    QWidget panel;
    panel.setContentsMargins(2, 2, 2, 2);
    TImage* image = new TImage(&panel);
    image->SetStretch(true);
    QLabel label;
    QPushButton doButton, addFileButton;
    TBrowser browser(drives, dirList, fileList, filter);
    TPreviewPane pane(browser, panel, *image, label, doButton, addFileButton);
    panel.show();
    // Painting needs the window on the screen.
    for (int i = 0; i < 20 && !panel.windowHandle()->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    pane.Update();
    if (label.text().isEmpty()) {
        std::fprintf(stderr, "the picture was not previewed\n");
        return 2;
    }

    const double peer = MedianMs(kRuns, [&] { DecodeScaled(path, 8); });
    std::printf("6000 x 4000 JPEG of %ju bytes; median of %d runs\n", std::uintmax_t(std::filesystem::file_size(path)),
                kRuns);
    std::printf("%-36s %10s %8s\n", "run", "ms", "ratio");
    std::printf("%-36s %10.2f %8s\n", "read + libjpeg decode at 1/8", peer, "1.00");

    bool within = true;
    // The window's frame as the form lays it out, then a window enlarged on a
    // large screen (where a reduced decode at 1/4 or 1/2 is needed).
    const QSize frames[] = {{279, 99}, {900, 600}, {1800, 1000}};
    for (const QSize frame : frames) {
        panel.resize(frame);
        const double update = MedianMs(kRuns, [&] {
            pane.Update();
            image->repaint();
        });
        const double ratio = update / peer;
        const bool gated = frame == frames[0];
        if (gated)
            within = within && ratio <= 2.0;
        char name[64];
        std::snprintf(name, sizeof name, "update + paint, frame %d x %d", frame.width(), frame.height());
        std::printf("%-36s %10.2f %8.2f %s\n", name, update, ratio, gated ? (ratio <= 2.0 ? "ok" : "OVER") : "");
    }
    // A repaint alone, as when the window is uncovered: the kept drawing.
    const double repaint = MedianMs(kRuns, [&] { image->repaint(); });
    std::printf("%-36s %10.2f %8.2f\n", "repaint alone", repaint, repaint / peer);

    // The first preview of a new selection: the two pictures selected in turn, so no
    // update finds the bytes it decoded last. The peers read and decode the file they
    // are given each run, in the same turn.
    std::printf("\nfirst preview: a new selection each run (two 6000 x 4000 JPEGs in turn)\n");
    std::printf("%-36s %10s %8s %8s\n", "run", "ms", "/ jpeg", "/ Qt");
    const std::string pictures[] = {path, other};
    for (const QSize frame : frames) {
        panel.resize(frame);
        // Each case its own turn: the preview must never find its last picture again.
        int turns[3] = {0, 0, 0};
        const auto next = [&](int k) { return pictures[++turns[k] % 2]; };
        // The size the preview fits the picture to in this frame, for the peers.
        fileList.SelectFilePath(next(0));
        pane.Update();
        const QSize fitted = image->size();
        const int denom = ScaleDenominator({6000, 4000}, fitted);
        const auto preview = [&] {
            fileList.SelectFilePath(next(0));
            pane.Update();
            image->repaint();
        };
        const auto jpegPeer = [&] { DecodeScaled(next(1), denom); };
        const auto qtPeer = [&] { QtScaledRead(next(2), fitted); };
        const std::vector<double> ms = MediansInTurn(kRuns, {preview, jpegPeer, qtPeer});
        const double first = ms[0], jpeg = ms[1], qt = ms[2];
        char name[64];
        std::snprintf(name, sizeof name, "read + libjpeg at 1/%d", denom);
        std::printf("%-36s %10.2f %8s\n", name, jpeg, "1.00");
        std::snprintf(name, sizeof name, "Qt scaled read to %d x %d", fitted.width(), fitted.height());
        std::printf("%-36s %10.2f %8.2f %8s\n", name, qt, qt / jpeg, "1.00");
        std::snprintf(name, sizeof name, "first preview, frame %d x %d", frame.width(), frame.height());
        std::printf("%-36s %10.2f %8.2f %8.2f\n", name, first, first / jpeg, first / qt);
    }

    // Resize steps with a 6000 x 4000 BMP selected (72 MB): each step reads the file
    // and scales the kept picture to a new frame; the decode happened once.
    {
        QImage big(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(big.scanLine(y)), big.width(), qRgb(y & 0xFF, 90, 200));
        const std::string bmp = folder + "/big.bmp";
        if (!big.save(QString::fromStdString(bmp), "BMP"))
            return 2;
        big = QImage();
        filter.SetFilter("BMP|*.bmp");
        fileList.SetMask(filter.Mask());
        fileList.SelectFilePath(bmp);
        pane.Update();
        const double read = MedianMs(kRuns, [&] {
            std::string data;
            ReadWholeFile(bmp, data);
        });
        int step = 0;
        const double resize = MedianMs(kRuns, [&] {
            ++step;
            panel.resize(279 + step % 7, 99 + step % 5);
            pane.Update();
            image->repaint();
        });
        std::printf("\n6000 x 4000 BMP of %ju bytes\n", std::uintmax_t(std::filesystem::file_size(bmp)));
        std::printf("%-36s %10.2f %8s\n", "read the file whole", read, "1.00");
        std::printf("%-36s %10.2f %8.2f %s\n", "resize step (update + paint)", resize, resize / read,
                    resize <= 50 ? "(target <= 50 ms: ok)" : "(target <= 50 ms: OVER)");
    }

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return within ? 0 : 1;
}
