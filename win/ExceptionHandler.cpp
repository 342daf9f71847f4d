#include "win/ExceptionHandler.h"

#include <exception>
#include <new>

#include "win/Exceptions.h"

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Exception& error) {
    return error.Message();
  } catch (const std::bad_alloc&) {
    // The C++ library's own text is English and names a type.
    return "Zu wenig Arbeitsspeicher";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unbekannte Ausnahme";
  }
}
