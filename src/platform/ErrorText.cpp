/*
 * Turns error numbers, error codes and the exception in flight into Russian UTF-8 text.
 * currentError sorts the exception by type and gets its wording from the error_code overload,
 * which passes on to the errno table when the category allows it.
 */
#include "ErrorText.h"

#include <cerrno>
#include <filesystem>
#include <new>

std::string systemErrorText(int error)
{
    switch (error) {
    case 0: return "причина неизвестна";
    case ENOENT: return "нет такого файла или папки";
    case ENOTDIR: return "часть пути — не папка";
    case EISDIR: return "это папка, а не файл";
    case EEXIST: return "файл с таким именем уже есть";
    case ENOTEMPTY: return "папка не пуста";
    case EACCES: return "нет прав доступа к файлу или папке";
    case EPERM: return "операция запрещена для этого файла";
    case ETXTBSY:
    case EBUSY: return "файл занят другой программой";
    case ENAMETOOLONG: return "слишком длинное имя файла";
    case ELOOP: return "в пути слишком много символических ссылок";
    case EFBIG: return "файл слишком велик";
    case ENOSPC: return "на диске нет свободного места";
    case EDQUOT: return "исчерпана дисковая квота";
    case EROFS: return "файловая система доступна только для чтения";
    case EXDEV: return "файлы лежат на разных файловых системах";
    case EIO: return "ошибка ввода-вывода на диске";
    case ESTALE: return "файл на сетевом диске больше недоступен";
    case ENXIO:
    case ENODEV: return "нет такого устройства";
    case EOPNOTSUPP: return "файловая система не поддерживает эту операцию";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOMEM: return "недостаточно памяти";
    case EAGAIN: return "ресурс временно недоступен";
    case EPIPE: return "читающая сторона канала закрыта";
    case EINVAL: return "недопустимый аргумент";
    case EBADF: return "файл не открыт";
    case EINTR: return "прервано сигналом";
    // A number without a wording of its own is still shown, so the user can report it.
    default: return "системная ошибка " + std::to_string(error);
    }
}

std::string systemErrorText(const std::error_code& error)
{
    // Only these two categories number their errors as errno does here. A stream failure, for
    // instance, may carry the value 1 in its own category, which the table would wrongly read as
    // EPERM.
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return systemErrorText(error.value());
    return "системная ошибка " + std::to_string(error.value());
}

PlatformError currentError()
{
    // Rethrowing lets the handlers below sort the error by type. With no exception being handled,
    // the bare throw would end the program through std::terminate.
    try {
        throw;
    } catch (const PlatformError& error) {
        // The copy keeps File and Line, but its type is plain PlatformError even when a derived
        // kind was thrown.
        return error;
    } catch (const std::filesystem::filesystem_error& error) {
        std::string message = systemErrorText(error.code());
        if (!error.path1().empty())
            message = "«" + error.path1().string() + "»: " + message;
        return PlatformError(Utf8Message{message});
    } catch (const std::system_error& error) {
        return PlatformError(Utf8Message{systemErrorText(error.code())});
    } catch (const std::bad_alloc&) {
        return PlatformError(Utf8Message{systemErrorText(ENOMEM)});
    } catch (...) {
        return PlatformError(Utf8Message{"внутренняя ошибка программы"});
    }
}
