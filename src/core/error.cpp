/*
 * Sorts the exception being handled into a number and text for ReportError.
 */
#include "core/error.h"

#include "core/error_report.h"

#include <cstdio>
#include <exception>
#include <new>

namespace rvz {

ErrorInfo CurrentErrorInfo() {
    try {
        // Rethrows to sort by type; with no exception being handled this ends in std::terminate.
        throw;
    } catch (const RuntimeError& e) {
        return {e.Number(), e.Description()};
    } catch (const std::bad_alloc&) {
        // Caught ahead of its base std::exception, or memory failures would report 51.
        return {err::OutOfMemory, ErrorText(err::OutOfMemory)};
    } catch (const std::exception& e) {
        return {kInternalError, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {kInternalError, QStringLiteral("Unknown failure")};
    }
}

void ReportCurrentError(const QString& location, int line) {
    const ErrorInfo info = CurrentErrorInfo();
    ReportError(info.number, info.description, location, line);
}

}  // namespace rvz
