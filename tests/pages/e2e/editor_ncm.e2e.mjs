// Browser tests of the NCM editor on the demo data: opening an NCM from the list, deleting
// a barcode after the confirmation, the barcode dialog refusing a code that another NCM
// files before it files a new one, a PIS/COFINS rule's rates edited, the dialogs' focus, a
// refused rate that holds up only the save, a new NCM created through its first barcode
// after the dialog sent the user back to a missing or taken code, and the barcode dialog's
// layout on a laptop and a phone.
//   node editor_ncm.e2e.mjs <vendrasol> <vendrasol-criptografa> <source tree>
import assert from 'node:assert/strict';
import {
  abre, abreEditorNCM, abreNavegador, clica, entra, errosDoConsole, eventos, executaTestes, iniciaAplicacao, livre, parado,
  pressiona, seguraEvento,
} from './aplicacao.mjs';

const [vendrasol, criptografa, raiz] = process.argv.slice(2);
const app = await iniciaAplicacao({ vendrasol, criptografa, raiz });
const browser = await abreNavegador({ viewport: { width: 1366, height: 900 } });

const tests = [];
const test = (name, body) => tests.push({ name, body });

// The beer NCM opened from the list.
const editorDaCerveja = () => abreEditorNCM(browser, app, 'cerveja', '22030000');

const linhasGTIN = (page) => page.$$eval('#dtGTIN tbody tr', (trs) => trs.map((tr) => tr.innerText.trim()));

test('an NCM opens from the list with its header and its three listings', async () => {
  const page = await editorDaCerveja();
  assert.equal(await page.inputValue('#EDTNCM_CODIGO'), '22030000');
  assert.equal(await page.getAttribute('#EDTNCM_CODIGO', 'readonly'), '');
  assert.equal(await page.inputValue('#EDTNCM_DESCRICAO'), 'CERVEJAS DE MALTE');
  assert.equal(await page.$eval('#EDTNCM_STATUS', (s) => s.options[s.selectedIndex].text), 'Publicado');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTNCM_DESCRICAO');

  const regras = (tabela, ncm) => Number(app.valor(`SELECT COUNT(*) FROM ${tabela} WHERE NCM_CODIGO = '${ncm}'`));
  assert.equal((await page.$$('#dtTribICMS tbody tr')).length, regras('NCM_TRIBUTACAO_ICMSIPI', '22030000'));
  assert.equal((await page.$$('#dtTribPIS tbody tr')).length, regras('NCM_TRIBUTACAO_PISCOFINS', '22030000'));
  assert.equal((await linhasGTIN(page)).length, regras('NCM_GTIN', '22030000'));
  assert.match(await page.textContent('#dtTribICMS tbody'), /1 - Saída\s*SP\s*3 - Regime Normal/);
  assert.match(await page.textContent('#dtTribICMS tbody'), /18,00/);
  await page.close();
});

// The product description (up to 100 characters) gets the rest of the code's row, or a row
// of its own; a failed check's notification covers none of the dialog's fields.
test('the barcode dialog fits its description at 1366 and at 390 px', async () => {
  const page = await editorDaCerveja();
  const erros = errosDoConsole(page);
  const retangulos = (seletores) => page.evaluate((lista) => lista.map((seletor) =>
    document.querySelector(seletor).getBoundingClientRect().toJSON()), seletores);
  for (const largura of [1366, 390]) {
    await page.setViewportSize({ width: largura, height: largura > 400 ? 768 : 844 });
    await clica(page, '#BTNINCLUIGTIN');
    await page.waitForSelector('#ModalGTIN.show');
    await parado(page, '#ModalGTIN');
    const [codigo, descricao, linha] = await retangulos(['#EDTGTI_CODIGO', '#EDTGTI_DESCRICAO', '#ModalGTIN .form-row']);
    assert.ok(Math.abs(descricao.right + 5 - linha.right) < 1, `${largura} px: the description ends short of its row`);
    assert.ok(largura > 400 ? Math.abs(descricao.top - codigo.top) < 1 && descricao.width > 2 * codigo.width
      : descricao.top > codigo.bottom && descricao.width > linha.width - 20, `${largura} px: description ${descricao.width} px`);

    await clica(page, '#BTNSALVARGTIN');
    const aviso = page.locator('[data-notify="container"]', { hasText: 'Informe um Código de Barras válido' });
    await aviso.waitFor();
    await parado(page, '[data-notify="container"]');
    const caixa = await aviso.boundingBox();
    for (const campo of [codigo, descricao]) {
      assert.ok(caixa.y >= campo.bottom || caixa.y + caixa.height <= campo.top || caixa.x >= campo.right ||
        caixa.x + caixa.width <= campo.left, `${largura} px: the notification covers a field`);
    }
    await page.click('[data-notify="container"] [data-notify="dismiss"]');
    await clica(page, '#BTNCANCELARGTIN');
    await page.waitForSelector('#ModalGTIN', { state: 'hidden' });
  }
  assert.deepEqual(erros, []);
  await page.close();
});

test('a barcode is deleted after "Sim" and stays after "Não"', async () => {
  const page = await editorDaCerveja();
  const excluir = '#dtGTIN button[onclick*="17891000100032"][data-original-title="Excluir"]';

  await page.click(excluir);
  await page.waitForSelector('.sweet-alert.visible');
  assert.equal(await page.textContent('.sweet-alert p'), 'Confirma exclusão do registro selecionado?');
  await page.click('.sweet-alert button.cancel');
  await page.waitForSelector('.sweet-alert', { state: 'hidden' });
  await page.waitForTimeout(300);
  assert.equal(app.valor("SELECT COUNT(*) FROM NCM_GTIN WHERE GTI_CODIGO = '17891000100032'"), '1');

  await page.click(excluir);
  await page.waitForSelector('.sweet-alert.visible');
  await page.click('.sweet-alert button.confirm');
  await page.waitForSelector(excluir, { state: 'detached' });
  await page.waitForSelector('[data-notify="container"].alert-success');
  assert.match(await page.textContent('[data-notify="container"]'), /EAN\/GTIN excluído com sucesso!/);
  assert.equal(app.valor("SELECT COUNT(*) FROM NCM_GTIN WHERE GTI_CODIGO = '17891000100032'"), '0');
  assert.ok((await linhasGTIN(page)).every((linha) => !linha.includes('17891000100032')));
  await page.close();
});

// On a slow link a second press comes while the first one's event is on its way: it must
// do nothing, or it acts on what the user has not seen yet (the confirmation coming, the
// dialog about to close).
test('a press made while another press is on its way does nothing: Excluir then Editar, Salvar twice', async () => {
  const page = await editorDaCerveja();
  const enviados = eventos(page);
  const botao = (codigo, titulo) => `#dtGTIN button[onclick*="${codigo}"][data-original-title="${titulo}"]`;
  let segura = await seguraEvento(page);
  await pressiona(page, botao('7891000100028', 'Excluir'));
  await segura.enviado;
  await pressiona(page, botao('7891000100035', 'Editar'));
  segura.solta();
  await page.waitForSelector('.sweet-alert.visible');
  await page.click('.sweet-alert button.confirm');
  await page.waitForSelector(botao('7891000100028', 'Excluir'), { state: 'detached' });
  assert.ok(!(await page.isVisible('#ModalGTIN')), 'the second row\'s dialog opened');
  assert.equal(app.valor("SELECT GROUP_CONCAT(GTI_CODIGO ORDER BY GTI_CODIGO) FROM NCM_GTIN WHERE GTI_CODIGO IN "
    + "('7891000100028', '7891000100035')"), '7891000100035');
  assert.deepEqual(enviados, ['IWBTNACAO click', 'BTNCONFEXCLUSAO click']);

  await livre(page);
  await clica(page, '#BTNINCLUIGTIN');
  await page.waitForSelector('#ModalGTIN.show');
  await page.fill('#EDTGTI_CODIGO', '7891000100066');
  await page.fill('#EDTGTI_DESCRICAO', 'cerveja de trigo');
  await livre(page);
  enviados.length = 0;
  segura = await seguraEvento(page);
  await pressiona(page, '#BTNSALVARGTIN');
  await segura.enviado;
  await page.waitForTimeout(400);
  await pressiona(page, '#BTNSALVARGTIN');
  segura.solta();
  await page.waitForSelector('#ModalGTIN', { state: 'hidden' });
  await page.waitForFunction(() => document.querySelector('#dtGTIN tbody').innerText.includes('7891000100066'));
  await livre(page);
  assert.deepEqual(enviados.filter((e) => e.startsWith('BTNSALVARGTIN')), ['BTNSALVARGTIN click']);
  assert.equal(await page.$('[data-notify="container"].alert-danger'), null);
  assert.equal(app.valor("SELECT GTI_DESCRICAO FROM NCM_GTIN WHERE GTI_CODIGO = '7891000100066'"), 'CERVEJA DE TRIGO');
  await page.close();
});

test('a barcode filed under another NCM is refused, a new one is filed', async () => {
  const page = await editorDaCerveja();
  await clica(page, '#BTNINCLUIGTIN');
  await page.waitForSelector('#ModalGTIN.show');
  await page.fill('#EDTGTI_CODIGO', '7892000200015');  // an água mineral barcode, filed under 22011000
  await page.fill('#EDTGTI_DESCRICAO', 'cerveja teste');
  await clica(page, '#BTNSALVARGTIN');
  await page.waitForSelector('[data-notify="container"].alert-danger');
  assert.match(await page.textContent('[data-notify="container"].alert-danger'),
    /O Código de Barras informado já está vinculado ao NCM 22011000/);
  assert.equal(await page.getAttribute('#dvGTI_CODIGO', 'class'), 'form-group has-error col col-auto');
  assert.ok(await page.isVisible('#ModalGTIN'));
  assert.equal(app.valor("SELECT NCM_CODIGO FROM NCM_GTIN WHERE GTI_CODIGO = '7892000200015'"), '22011000');

  await page.fill('#EDTGTI_CODIGO', '7891000100042');
  await clica(page, '#BTNSALVARGTIN');
  await page.waitForSelector('#ModalGTIN', { state: 'hidden' });
  await page.waitForFunction(() => document.querySelector('#dtGTIN tbody').innerText.includes('7891000100042'));
  assert.equal(app.valor("SELECT GTI_DESCRICAO FROM NCM_GTIN WHERE GTI_CODIGO = '7891000100042'"), 'CERVEJA TESTE');
  await page.close();
});

test('a stored PIS/COFINS rule is edited and the listing shows its new rates', async () => {
  const page = await editorDaCerveja();
  const chave = 'PIS;22030000;1;3;1';
  await clica(page, `#dtTribPIS button[onclick*="'${chave}'"][data-original-title="Editar"]`);
  await page.waitForSelector('#ModalCadPIS.show');
  assert.equal(await page.$eval('#EDTPIS_CST', (s) => s.options[s.selectedIndex].text.slice(0, 2)), '02');
  assert.ok(await page.isDisabled('#EDTTPC_TIPOTRANSACAO'));
  assert.equal(await page.inputValue('#EDTPIS_ALIQUOTA'), '2,32');
  assert.equal(await page.inputValue('#EDTCOF_ALIQUOTA'), '10,68');

  await page.fill('#EDTPIS_ALIQUOTA', '2,1');
  await page.fill('#EDTCOF_ALIQUOTA', '9,65');
  await clica(page, '#BTNSALVARPIS');
  await page.waitForSelector('#ModalCadPIS', { state: 'hidden' });
  const linha = `#dtTribPIS tr:has(button[onclick*="'${chave}'"])`;
  await page.waitForFunction((s) => document.querySelector(s)?.innerText.includes('2,10'), linha);
  assert.match(await page.textContent(linha), /02\s*2,10\s*02\s*9,65/);
  assert.equal(app.valor(`SELECT CONCAT(PIS_ALIQUOTA, '|', COF_ALIQUOTA) FROM NCM_TRIBUTACAO_PISCOFINS
    WHERE NCM_CODIGO = '22030000' AND TPC_TIPOOPERACAO = 1 AND TPC_REGIME = 3 AND TPC_TIPOTRANSACAO = 1`), '2.10|9.65');
  await page.close();
});

// Selects the option of a combo whose text begins with `inicio`; the change event goes out.
const escolhe = (page, seletor, inicio) => page.$eval(seletor, (combo, texto) => {
  combo.selectedIndex = [...combo.options].findIndex((o) => o.text.startsWith(texto));
  combo.dispatchEvent(new Event('change'));
}, inicio);

// Bootstrap gives a modal the focus when its fade ends; the field the dialog names must
// have it by then, and keep it.
test('each dialog opens with the focus on its field, and keys typed during its fade land there', async () => {
  const page = await editorDaCerveja();
  const erros = [];
  page.on('pageerror', (erro) => erros.push(erro.message));
  page.on('console', (m) => { if (m.type() === 'error') erros.push(m.text()); });
  await page.evaluate(() => $(document).on('shown.bs.modal', (e) => { window.mostrado = e.target.id; }));
  const dialogos = [
    ['#BTNINCLUIICMS', 'ModalCadICMS', 'EDTTIC_TIPOTRANSACAO', '#BTNCANCELARICMS'],
    ['#BTNINCLUIPIS', 'ModalCadPIS', 'EDTTPC_TIPOTRANSACAO', '#BTNCANCELARPIS'],
    [`#dtTribPIS button[onclick*="'PIS;22030000;1;3;1'"][data-original-title="Editar"]`, 'ModalCadPIS', 'EDTPIS_CST',
      '#BTNCANCELARPIS'],
    ['#BTNINCLUIGTIN', 'ModalGTIN', 'EDTGTI_CODIGO', '#BTNCANCELARGTIN', '7891'],
    ['#dtGTIN button[onclick*="7891000100011"][data-original-title="Editar"]', 'ModalGTIN', 'EDTGTI_DESCRICAO',
      '#BTNCANCELARGTIN', ' GELADA'],
  ];
  for (const [botao, modal, campo, cancelar, teclas] of dialogos) {
    await page.evaluate(() => { window.mostrado = null; });
    await clica(page, botao);
    await page.waitForFunction((id) => document.activeElement.id === id, campo, { timeout: 3000 });
    const antes = teclas ? await page.inputValue(`#${campo}`) : '';
    if (teclas) {
      await page.keyboard.press('End');
      await page.keyboard.type(teclas.slice(0, 2));
    }
    await page.waitForFunction((id) => window.mostrado === id, modal);
    await page.waitForTimeout(100);
    assert.equal(await page.evaluate(() => document.activeElement.id), campo, modal);
    if (teclas) {  // the caret stayed where the keys left it
      await page.keyboard.type(teclas.slice(2));
      assert.equal(await page.inputValue(`#${campo}`), antes + teclas.toUpperCase());
    }
    await clica(page, cancelar);
    await page.waitForSelector(`#${modal}`, { state: 'hidden' });
  }
  assert.deepEqual(erros, []);
  await page.close();
});

// The rate's text goes out with every event; only the save, which reads it, is refused.
test('a rate with too many decimals holds up only the save, with its message on the rate', async () => {
  const page = await editorDaCerveja();
  const alertas = [];
  page.on('dialog', (dialog) => alertas.push(dialog.message()));
  page.on('console', (m) => { if (m.type() === 'error') alertas.push(m.text()); });
  const chave = 'PIS;22030000;1;3;1';
  const gravada = `SELECT CONCAT(PIS_ALIQUOTA, '|', COF_CST) FROM NCM_TRIBUTACAO_PISCOFINS
    WHERE NCM_CODIGO = '22030000' AND TPC_TIPOOPERACAO = 1 AND TPC_REGIME = 3 AND TPC_TIPOTRANSACAO = 1`;
  const antes = app.valor(gravada);
  await clica(page, `#dtTribPIS button[onclick*="'${chave}'"][data-original-title="Editar"]`);
  await page.waitForSelector('#ModalCadPIS.show');
  await livre(page);
  await page.fill('#EDTPIS_ALIQUOTA', '2,3456');
  assert.equal(await page.$eval('#EDTPIS_ALIQUOTA', (el) => el.validationMessage), 'Digite no máximo 2 casas decimais.');

  await escolhe(page, '#EDTCOF_CST', '04');  // no rate
  await page.waitForSelector('#dvCOF_ALIQUOTA', { state: 'hidden' });
  await escolhe(page, '#EDTCOF_CST', '01');
  await page.waitForSelector('#dvCOF_ALIQUOTA', { state: 'visible' });

  await clica(page, '#BTNSALVARPIS');
  await page.waitForFunction(() => document.activeElement.id === 'EDTPIS_ALIQUOTA');
  await livre(page);
  assert.ok(await page.isVisible('#ModalCadPIS'));
  assert.equal(await page.inputValue('#EDTPIS_ALIQUOTA'), '2,3456');
  assert.equal(app.valor(gravada), antes);

  await clica(page, '#BTNCANCELARPIS');
  await page.waitForSelector('#ModalCadPIS', { state: 'hidden' });
  assert.deepEqual(alertas, []);
  await page.close();
});

// The dialog is static (its backdrop does not close it) and keeps the focus inside while it
// shows: a refusal that sends the user to the code behind it closes it first.
test('a new NCM is created through its first barcode once its code is given and free', async () => {
  const page = await browser.newPage();
  const erros = [];
  page.on('pageerror', (erro) => erros.push(erro.message));
  page.on('console', (m) => { if (m.type() === 'error') erros.push(m.text()); });
  page.on('dialog', (dialog) => { erros.push(`alert: ${dialog.message()}`); dialog.dismiss(); });
  await entra(page, app.base, 'admin', 'admin123');
  await abre(page, 'Base_NCM');
  await clica(page, '#vsNovoNCM');
  await page.waitForSelector('[data-vs-pagina="Base_NCM_Ed"]', { state: 'attached' });
  await livre(page);
  await page.fill('#EDTNCM_DESCRICAO', 'queijo teste');

  const salvaCodigoDeBarras = async (abrir) => {
    await clica(page, '#BTNINCLUIGTIN');
    await page.waitForSelector('#ModalGTIN.show');
    if (abrir) await abrir();
    await clica(page, '#BTNSALVARGTIN');
  };
  const recusadoNoCodigo = async (mensagem) => {
    await page.waitForSelector('#ModalGTIN', { state: 'hidden' });
    await page.locator('[data-notify="container"].alert-danger', { hasText: mensagem }).waitFor();
    assert.equal(await page.getAttribute('#dvNCM_CODIGO', 'class'), 'form-group has-error');
    await page.waitForFunction(() => document.activeElement.id === 'EDTNCM_CODIGO');
  };

  // No code yet: the dialog closes and the code takes the typing.
  await salvaCodigoDeBarras(async () => {
    await page.fill('#EDTGTI_CODIGO', '7890000000017');
    await page.fill('#EDTGTI_DESCRICAO', 'queijo de minas');
  });
  await recusadoNoCodigo('Informe um Código para o NCM');
  await page.keyboard.type('04061010');
  assert.equal(await page.inputValue('#EDTNCM_CODIGO'), '04061010');

  // A code already filed: the same, and the barcode typed comes back with the dialog.
  await livre(page);
  await salvaCodigoDeBarras(async () => {
    assert.equal(await page.inputValue('#EDTGTI_CODIGO'), '7890000000017');
    assert.equal(await page.inputValue('#EDTGTI_DESCRICAO'), 'QUEIJO DE MINAS');
  });
  await recusadoNoCodigo('O NCM 04061010 já está cadastrado.');
  await page.fill('#EDTNCM_CODIGO', '04069090');

  await livre(page);
  await salvaCodigoDeBarras();
  await page.waitForSelector('#ModalGTIN', { state: 'hidden' });
  await page.waitForFunction(() => document.querySelector('#dtGTIN tbody')?.innerText.includes('7890000000017'));
  assert.equal(await page.getAttribute('#EDTNCM_CODIGO', 'readonly'), '');
  assert.equal(app.valor("SELECT CONCAT(NCM_CODIGO, '|', GTI_DESCRICAO) FROM NCM_GTIN WHERE GTI_CODIGO = '7890000000017'"),
    '04069090|QUEIJO DE MINAS');
  assert.equal(app.valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '04069090'"), 'QUEIJO TESTE');
  assert.equal(app.valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '04061010'"), 'MUÇARELA');
  assert.deepEqual(erros, []);
  await page.close();
});

await executaTestes(tests, { app, navegador: browser });
