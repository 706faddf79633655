/*
 * Vendrasol: the server-side tables of the list pages.
 *
 * VsTabelaServidor(id, opcoes) starts the table plug-in on the table with that id in
 * server-side mode: every page of rows, change of the search text and click on a column
 * header is one POST to the page's named callback ("Tabela", or opcoes.callback), whose
 * JSON reply the plug-in draws. The Portuguese texts, number separators and page lengths
 * are the plug-in's defaults set by vendrasol.js; the other opcoes go to the plug-in as given.
 *
 * A request the server could not answer (the database failed) comes back with no rows and
 * the reason in the plug-in's "error" member; one that brought no reply at all gets a
 * reason of its own. Either way the table is drawn empty, its body says that the list could
 * not be loaded and why, and its information line says that nothing was loaded: an empty
 * table never stands for a failure.
 */
(function (window) {
  'use strict';

  var NAO_CARREGADA = 'Não foi possível carregar a lista. ';
  var SEM_RESPOSTA = 'O servidor não respondeu. Tente novamente em instantes.';
  var INFORMACAO_FALHA = 'Lista não carregada';

  // The empty table's row and the information line tell the failure.
  function mostraFalha(tabela, id, motivo) {
    var $ = window.jQuery;
    var celula = tabela.find('> tbody > tr > td.dataTables_empty');
    celula.addClass('vs-falha-lista').text(NAO_CARREGADA + motivo)
      .prepend('<i class="fas fa-exclamation-triangle" aria-hidden="true"></i> ');
    $('#' + id + '_info').text(INFORMACAO_FALHA);
  }

  window.VsTabelaServidor = function (id, opcoes) {
    var $ = window.jQuery;
    var ajustes = $.extend(true, {}, opcoes || {});
    var callback = ajustes.callback || 'Tabela';
    delete ajustes.callback;
    // Relative to the page's address, which is the session's.
    var endereco = 'callback/' + encodeURIComponent(callback);

    $.fn.dataTable.ext.errMode = 'none';
    var tabela = $('#' + id);
    var falha = null;  // why the rows drawn last did not come, or null
    tabela.on('error.dt', function (evento, configuracao, tecnica, mensagem) {
      if (window.console) {
        window.console.warn(mensagem);
      }
    });
    tabela.on('xhr.dt', function (evento, configuracao, json) {
      falha = json && json.error ? String(json.error) : null;
    });
    tabela.on('draw.dt', function () {
      if (falha) {
        mostraFalha(tabela, id, falha);
      }
    });
    return tabela.DataTable($.extend(true, {
      serverSide: true,
      searchDelay: 400,
      // A request without a reply is answered here as the server answers a failed one,
      // so that the plug-in draws it too.
      ajax: function (dados, responde) {
        return $.ajax({ url: endereco, type: 'POST', data: dados, dataType: 'json' })
          .done(responde)
          .fail(function () {
            responde({ draw: dados.draw, recordsTotal: 0, recordsFiltered: 0, data: [], error: SEM_RESPOSTA });
          });
      }
    }, ajustes));
  };
})(window);
